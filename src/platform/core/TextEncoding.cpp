/*
 * Converts CP949 text to UTF-8 through iconv, marking what cannot be decoded, and checks whether
 * bytes are well-formed UTF-8. The conversion relies on iconv moving its cursors and counts to
 * where it stopped, so each retry goes on from there.
 */
#include "platform/core/TextEncoding.h"

#include <iconv.h>

#include <cerrno>

namespace gemfall {

std::optional<std::string> TextEncoding::Cp949ToUtf8(std::string_view bytes, int& badBytes) {
    badBytes = 0;
    iconv_t converter = iconv_open("UTF-8", "CP949");
    // Only a converter that cannot be opened gives nullopt; undecodable input is counted in
    // badBytes instead.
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
            // Resizing may move the buffer, so the write cursor is rebuilt from its offset.
            const std::size_t used = static_cast<std::size_t>(write - out.data());
            out.resize(out.size() * 2);
            write = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // A byte that starts no character, or a character cut off at the end:
        // a replacement mark, and go on after it.
        ++badBytes;
        // Just one byte is skipped, so the one after it is tried as the start of a character.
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
    // Cuts off the unused tail of the buffer.
    out.resize(static_cast<std::size_t>(write - out.data()));
    return out;
}

bool TextEncoding::IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The last continuation byte must lie inside the text: a three-byte lead at 0 needs a size
        // of at least 3.
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, values past the Unicode range and surrogates: C0 80 decodes to
        // 0, below the 0x80 that two bytes must reach.
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace gemfall
