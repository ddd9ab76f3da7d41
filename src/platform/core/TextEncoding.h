#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gemfall {

// Text saved in other encodings, as UTF-8.
class TextEncoding {
public:
    // CP949 rather than plain EUC-KR: it is the same for every EUC-KR byte
    // and adds the syllables EUC-KR lacks, which Korean table editors save
    // with it. A byte that starts no character, or a character cut off at the
    // end, becomes U+FFFD and is counted in `badBytes`. Nothing when the
    // system cannot convert CP949.
    static std::optional<std::string> Cp949ToUtf8(std::string_view bytes, int& badBytes);
    // Well-formed UTF-8: no stray or overlong sequences, no surrogates,
    // nothing past U+10FFFF.
    static bool IsUtf8(std::string_view text);
};

}  // namespace gemfall
