#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gemfall {

// The keys of the stored profile, set by the build in
// config/BuildSettings.json of the data folder. They must stay the same from
// version to version, or stored profiles become unreadable. Never logged or
// shown.
struct ProfileKeys {
    static constexpr std::string_view kFile = "config/BuildSettings.json";

    // 32 characters each: the stored profile's key, and the key of the
    // profile's portable export.
    std::string profileKey;
    std::string transferKey;
    // EncryptedPrefs: the 16-character private key and the five 8-character
    // mixing keys.
    std::string prefsPrivateKey;
    std::array<std::string, 5> prefsMixingKeys;

    // Every key there with its length, and the two profile keys different.
    bool IsComplete() const;

    // Reads the keys of a settings file; none, with an error line naming the
    // setting that is wrong (never its value), when they are missing or bad.
    // With `problems` the lines go there instead of the log.
    static std::optional<ProfileKeys> Read(
        const std::filesystem::path& file,
        const std::function<void(const std::string&)>& problems = {});
    // The keys of the data folder's settings file, read on first use; empty
    // (not complete) when they cannot be read.
    static const ProfileKeys& Current();
    // Replaces the keys in use (tools and tests).
    static void Use(ProfileKeys keys);
};

}  // namespace gemfall
