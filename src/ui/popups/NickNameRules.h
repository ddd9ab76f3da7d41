#pragma once

#include <string>
#include <string_view>

namespace gemfall {

// What a nickname may be: the game's refused signs, control characters and
// invisible ones (zero-width, direction marks, Hangul fillers) are never
// part of it, and a name is trimmed, not blank, and at most kMaxLength
// UTF-16 units long.
class NickNameRules {
public:
    static constexpr int kMaxLength = 14;

    enum class Verdict { ok, blank, tooLong, refusedCharacter };
    struct Result {
        Verdict verdict = Verdict::ok;
        // The trimmed name.
        std::string name;
    };

    // The sign set the game refuses, control characters and characters that
    // show nothing.
    static bool IsRefused(char32_t character);
    // Trims `typed` and judges what is left.
    static Result Check(std::string_view typed);
};

}  // namespace gemfall
