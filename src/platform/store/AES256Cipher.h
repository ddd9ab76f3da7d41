#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gemfall {

// AES-256 in CBC mode with PKCS#7 padding and a zero initialisation vector,
// the ciphertext carried as standard Base64. The same text and key always
// give the same output, which the stored formats rely on. The key is the
// bytes of a 32-character text; keys are never logged.
class AES256Cipher {
public:
    static constexpr std::size_t kKeySize = 32;

    // None (and an error line) when the key is not 32 bytes.
    static std::optional<std::string> AES_encrypt(std::string_view Input, std::string_view key);
    // None when the key is not 32 bytes, or `Input` is not Base64, not whole
    // blocks, or does not decrypt with this key (bad padding) or to UTF-8.
    static std::optional<std::string> AES_decrypt(std::string_view Input, std::string_view key);
};

}  // namespace gemfall
