#pragma once

#include <string>
#include <string_view>

namespace gemfall::server {

// The secret a device gets when its user key first registers: 32 lower-case
// hex characters from the system's random source. The store keeps only its
// SHA-256, so a copy of the store cannot post for anyone.
class DeviceSecret {
public:
    static std::string Generate();
    static bool IsWellFormed(std::string_view secret);
    // Lower-case hex SHA-256 of the secret.
    static std::string Hash(std::string_view secret);
    // Compares two hashes in time that does not depend on where they differ.
    static bool HashesMatch(std::string_view stored, std::string_view offered);
};

}  // namespace gemfall::server
