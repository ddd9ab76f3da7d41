/*
 * Makes, checks and hashes device secrets. Generate draws 16 random bytes and writes them as 32
 * hex characters, the form IsWellFormed accepts; Hash turns such text into the 64 characters that
 * HashesMatch compares.
 */
#include "DeviceSecret.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <stdexcept>

namespace gemfall::server {

namespace {

// The high half of a byte comes first: 0xA7 gives "a7".
std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace

std::string DeviceSecret::Generate() {
    std::array<unsigned char, 16> bytes{};
    // Any result but 1 means the bytes were not filled, so no secret is made from them.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("the random source failed");
    }
    return Hex(bytes.data(), bytes.size());
}

bool DeviceSecret::IsWellFormed(std::string_view secret) {
    if (secret.size() != 32) {
        return false;
    }
    for (const char c : secret) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Hashes the characters of the text, not the 16 bytes they spell.
std::string DeviceSecret::Hash(std::string_view secret) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest.data());
    return Hex(digest.data(), digest.size());
}

bool DeviceSecret::HashesMatch(std::string_view stored, std::string_view offered) {
    // The lengths must agree first, because CRYPTO_memcmp reads the same count from both.
    return stored.size() == offered.size() &&
           CRYPTO_memcmp(stored.data(), offered.data(), stored.size()) == 0;
}

}  // namespace gemfall::server
