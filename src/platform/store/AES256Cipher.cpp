#include "platform/store/AES256Cipher.h"

#include <openssl/evp.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/TextEncoding.h"
#include "platform/store/Base64.h"

namespace gemfall {

namespace {

constexpr int kBlockSize = 16;

// The cipher's implementation and a context, fetched and made once per
// thread and only re-keyed for each text: fetching and making them anew for
// every save costs the crypto library several allocations each time.
class KeptCipher {
public:
    KeptCipher()
        : cipher_(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr)),
          context_(EVP_CIPHER_CTX_new()) {}
    ~KeptCipher() {
        EVP_CIPHER_CTX_free(context_);
        EVP_CIPHER_free(cipher_);
    }
    KeptCipher(const KeptCipher&) = delete;
    KeptCipher& operator=(const KeptCipher&) = delete;

    // Runs the whole of `input` through AES-256-CBC one way into `output`
    // (whose capacity is reused); false on failure.
    bool Transform(std::string_view input, std::string_view key, bool encrypt,
                   std::string& output) {
        if (cipher_ == nullptr || context_ == nullptr) {
            return false;
        }
        const unsigned char iv[kBlockSize] = {};
        // The first use sets the cipher up; later ones keep it and only set
        // the key, the vector and the direction again.
        if (EVP_CipherInit_ex2(context_, ready_ ? nullptr : cipher_,
                               reinterpret_cast<const unsigned char*>(key.data()), iv,
                               encrypt ? 1 : 0, nullptr) != 1) {
            return false;
        }
        ready_ = true;
        output.resize(input.size() + kBlockSize);
        int written = 0;
        int last = 0;
        auto* out = reinterpret_cast<unsigned char*>(output.data());
        if (EVP_CipherUpdate(context_, out, &written,
                             reinterpret_cast<const unsigned char*>(input.data()),
                             static_cast<int>(input.size())) != 1 ||
            EVP_CipherFinal_ex(context_, out + written, &last) != 1) {
            return false;
        }
        output.resize(static_cast<std::size_t>(written + last));
        return true;
    }

private:
    EVP_CIPHER* cipher_;
    EVP_CIPHER_CTX* context_;
    bool ready_ = false;
};

KeptCipher& TheCipher() {
    thread_local KeptCipher cipher;
    return cipher;
}

}  // namespace

std::optional<std::string> AES256Cipher::AES_encrypt(std::string_view Input, std::string_view key) {
    if (key.size() != kKeySize) {
        Log::Error("AES256Cipher: the key is not ", kKeySize, " bytes; nothing encrypted");
        return std::nullopt;
    }
    // The cipher bytes are only on their way to Base64: their buffer is kept
    // from one encode to the next.
    thread_local std::string cipher;
    if (!TheCipher().Transform(Input, key, true, cipher)) {
        Log::Error("AES256Cipher: encryption failed in the crypto library");
        return std::nullopt;
    }
    return Base64::Encode(cipher);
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
    std::string plain;
    if (!TheCipher().Transform(*cipher, key, false, plain) || !TextEncoding::IsUtf8(plain)) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace gemfall
