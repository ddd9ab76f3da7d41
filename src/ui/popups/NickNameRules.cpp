/*
 * Turns typed UTF-8 text into a trimmed name and a verdict. Check decodes the text into code
 * points, cuts the blanks off both ends, encodes the rest again and judges that, so blanks at the
 * ends never count towards the length. IsRefused is its test for one character and keeps no state,
 * so it can also be called alone.
 */
#include "ui/popups/NickNameRules.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/ui/Utf8.h"

namespace gemfall {

namespace {

constexpr std::u32string_view kRefusedSigns = U"~!@#$%^&*()=+|\\/:;?\"<>'";

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Characters that draw nothing or steer other characters: a name made of
// them looks blank or like another player's.
constexpr std::array kInvisible = {
    CodeRange{0x00AD, 0x00AD},   CodeRange{0x034F, 0x034F}, CodeRange{0x061C, 0x061C},
    CodeRange{0x115F, 0x1160},   CodeRange{0x17B4, 0x17B5}, CodeRange{0x180B, 0x180F},
    CodeRange{0x200B, 0x200F},   CodeRange{0x2028, 0x202E}, CodeRange{0x2060, 0x206F},
    CodeRange{0x3164, 0x3164},   CodeRange{0xFE00, 0xFE0F}, CodeRange{0xFEFF, 0xFEFF},
    CodeRange{0xFFA0, 0xFFA0},   CodeRange{0xFFF9, 0xFFFB}, CodeRange{0x1D173, 0x1D17A},
    CodeRange{0xE0000, 0xE0FFF},
};

bool IsControlCode(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Spaces a name is trimmed of.
bool IsBlank(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

bool NickNameRules::IsRefused(char32_t character) {
    if (IsControlCode(character) || kRefusedSigns.find(character) != std::u32string_view::npos) {
        return true;
    }
    return std::any_of(kInvisible.begin(), kInvisible.end(), [character](const CodeRange& range) {
        return character >= range.first && character <= range.last;
    });
}

NickNameRules::Result NickNameRules::Check(std::string_view typed) {
    std::vector<char32_t> characters;
    // Next moves `i` past the character it reads, so the loop has no step of its own.
    for (std::size_t i = 0; i < typed.size();) {
        characters.push_back(Utf8::Next(typed, i));
    }
    const auto first = std::find_if_not(characters.begin(), characters.end(), IsBlank);
    // The backward search stops at `first`: text of blanks alone gives last == first and an empty
    // name, not a reversed range.
    const auto last =
        std::find_if_not(characters.rbegin(), std::make_reverse_iterator(first), IsBlank).base();
    Result result;
    for (auto it = first; it != last; ++it) {
        Utf8::Append(result.name, *it);
    }
    // The first failing test wins, so a name both too long and with a refused sign reports
    // refusedCharacter. A character above U+FFFF takes two UTF-16 units, so seven of them fill the
    // 14.
    if (result.name.empty()) {
        result.verdict = Verdict::blank;
    } else if (std::any_of(first, last, IsRefused)) {
        result.verdict = Verdict::refusedCharacter;
    } else if (Utf8::Utf16Length(result.name) > kMaxLength) {
        result.verdict = Verdict::tooLong;
    }
    return result;
}

}  // namespace gemfall
