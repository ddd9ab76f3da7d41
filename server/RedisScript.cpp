/*
 * Computes a script's SHA-1 once, at construction, so that later calls can name the script by its
 * digest.
 */
#include "RedisScript.h"

#include <openssl/sha.h>

#include <array>

namespace gemfall::server {

RedisScript::RedisScript(std::string body) : body_(std::move(body)) {
    std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
    SHA1(reinterpret_cast<const unsigned char*>(body_.data()), body_.size(), digest.data());
    static constexpr char kDigits[] = "0123456789abcdef";
    sha_.reserve(digest.size() * 2);
    for (const unsigned char byte : digest) {
        // The high half comes first: 0x3F becomes "3f".
        sha_ += kDigits[byte >> 4];
        sha_ += kDigits[byte & 0x0F];
    }
}

}  // namespace gemfall::server
