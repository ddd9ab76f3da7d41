/*
 * Accepts or refuses the identity text a client sends. Parse first checks the leading user key
 * with IsUserKey, then decodes the rest from Base64 and lets IsPrintableUtf8 check the bytes. The
 * decoded name is dropped after that: a RankIdentity keeps the text as it was given.
 */
#include "RankIdentity.h"

#include "platform/store/Base64.h"

namespace gemfall::server {

namespace {

// The characters a generated key draws from, plus "0", which fills a short code.
constexpr std::string_view kKeyAlphabet = "0ABCDEFGHIJKLMNPQRSTUVWXYZ123456789";

// Well-formed UTF-8 (no overlong forms, no surrogates) with no C0 or C1
// control character and no DEL: a name is shown, never interpreted.
bool IsPrintableUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // A lead of C0 or C1 could only spell a code below 0x80, so the range starts at C2 and
            // two-byte forms need no overlong test later.
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // Refuses a sequence cut off by the end, before the loop can read past it.
        if (i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each following byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 0x29 =
            // 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // E0 80 AF spells 0x2F in three bytes and is refused here.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code < 0x20 ||
            (code >= 0x7F && code < 0xA0)) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

bool RankIdentity::IsUserKey(std::string_view key) {
    if (key.size() != kUserKeyLength) {
        return false;
    }
    for (std::size_t i = 0; i < 10; ++i) {
        if (kKeyAlphabet.find(key[i]) == std::string_view::npos) {
            return false;
        }
    }
    return key[10] >= 'A' && key[10] <= 'Z' && key[11] >= 'A' && key[11] <= 'Z';
}

std::optional<RankIdentity> RankIdentity::Parse(std::string_view text) {
    if (text.size() < kUserKeyLength || !IsUserKey(text.substr(0, kUserKeyLength))) {
        return std::nullopt;
    }
    const std::optional<std::string> name = Base64::Decode(text.substr(kUserKeyLength));
    if (!name || !IsPrintableUtf8(*name)) {
        return std::nullopt;
    }
    return RankIdentity(std::string(text));
}

}  // namespace gemfall::server
