#include "platform/core/TextEncoding.h"

#include <iconv.h>

#include <cerrno>

namespace gemfall {

std::optional<std::string> TextEncoding::Cp949ToUtf8(std::string_view bytes, int& badBytes) {
    badBytes = 0;
    iconv_t converter = iconv_open("UTF-8", "CP949");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string out;
    // Two-byte characters become three UTF-8 bytes.
    out.resize(bytes.size() * 2 + 16);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* write = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &write, &outLeft) != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            const std::size_t used = static_cast<std::size_t>(write - out.data());
            out.resize(out.size() * 2);
            write = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // A byte that starts no character, or a character cut off at the end:
        // a replacement mark, and go on after it.
        ++badBytes;
        ++in;
        --inLeft;
        static constexpr char kReplacement[] = "\xEF\xBF\xBD";
        if (outLeft < 3) {
            const std::size_t used = static_cast<std::size_t>(write - out.data());
            out.resize(out.size() * 2);
            write = out.data() + used;
            outLeft = out.size() - used;
        }
        for (int k = 0; k < 3; ++k) {
            *write++ = kReplacement[k];
        }
        outLeft -= 3;
    }
    iconv_close(converter);
    out.resize(static_cast<std::size_t>(write - out.data()));
    return out;
}

}  // namespace gemfall
