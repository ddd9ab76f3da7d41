/*
 * Hashes the bytes in one call to the crypto library and spells the digest in hexadecimal; if that
 * call fails, the caller gets an empty string and the log an error line.
 */
#include "platform/store/Md5.h"

#include <openssl/evp.h>

#include "platform/core/Log.h"

namespace gemfall {

std::string Md5::Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        Log::Error("MD5 is not available from the crypto library");
        return {};
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(2 * length, '0');
    for (unsigned int i = 0; i < length; ++i) {
        // The high half comes first: 0xa7 becomes "a7".
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 0x0f];
    }
    return hex;
}

}  // namespace gemfall
