#include "platform/store/AES256Cipher.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/store/Base64.h"

namespace gemfall {

namespace {

constexpr int kBlockSize = 16;

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Runs the whole of `input` through AES-256-CBC one way; none on failure.
std::optional<std::string> Transform(std::string_view input, std::string_view key, bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    const unsigned char iv[kBlockSize] = {};
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                                      reinterpret_cast<const unsigned char*>(key.data()), iv,
                                      encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    std::string output(input.size() + kBlockSize, '\0');
    int written = 0;
    int last = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &last) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

// Well-formed UTF-8: no stray or overlong sequences, no surrogates, nothing
// past U+10FFFF.
bool IsUtf8(std::string_view text) {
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
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace

std::optional<std::string> AES256Cipher::AES_encrypt(std::string_view Input, std::string_view key) {
    if (key.size() != kKeySize) {
        Log::Error("AES256Cipher: the key is not ", kKeySize, " bytes; nothing encrypted");
        return std::nullopt;
    }
    std::optional<std::string> cipher = Transform(Input, key, true);
    if (!cipher) {
        Log::Error("AES256Cipher: encryption failed in the crypto library");
        return std::nullopt;
    }
    return Base64::Encode(*cipher);
}

std::optional<std::string> AES256Cipher::AES_decrypt(std::string_view Input, std::string_view key) {
    if (key.size() != kKeySize) {
        Log::Error("AES256Cipher: the key is not ", kKeySize, " bytes; nothing decrypted");
        return std::nullopt;
    }
    const std::optional<std::string> cipher = Base64::Decode(Input);
    if (!cipher || cipher->empty() || cipher->size() % kBlockSize != 0) {
        return std::nullopt;
    }
    std::optional<std::string> plain = Transform(*cipher, key, false);
    if (!plain || !IsUtf8(*plain)) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace gemfall
