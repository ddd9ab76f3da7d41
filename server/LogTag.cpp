/*
 * Salts and hashes a value; the static salt is drawn once, by the first call.
 */
#include "LogTag.h"

#include "DeviceSecret.h"

namespace gemfall::server {

std::string LogTag::Of(std::string_view value) {
    static const std::string salt = DeviceSecret::Generate();
    return DeviceSecret::Hash(salt + std::string(value)).substr(0, 8);
}

}  // namespace gemfall::server
