#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gemfall {

// UTF-8 walking for the interface's text. Invalid bytes decode as U+FFFD, one
// per bad byte, so a broken string still shows where it broke.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // Decodes the code point at `index` and moves `index` past it.
    static char32_t Next(std::string_view text, std::size_t& index);
    static void Append(std::string& out, char32_t codePoint);
    // Code points in `text`.
    static int Length(std::string_view text);
    // UTF-16 code units of one code point (1 or 2), and of a whole string:
    // the length limits of text fields count these.
    static int Utf16Units(char32_t codePoint) { return codePoint >= 0x10000 ? 2 : 1; }
    static int Utf16Length(std::string_view text);
    // Byte offset of the code point `codePointIndex` (the size at or past the end).
    static std::size_t ByteOffset(std::string_view text, int codePointIndex);
    // Hangul syllables and jamo, and the CJK ranges: a line may break before
    // and after any of them.
    static bool IsWideScript(char32_t codePoint);
};

}  // namespace gemfall
