/*
 * Stores each value through Prefs with a hash of its text beside it, and hands the value back only
 * when the hash computed again from the stored value still matches. Setters and getters make the
 * text the same way, so both sides hash the same bytes. SaveEncryption and CheckEncryption meet in
 * CheckValue, whose empty result means that the ProfileKeys are incomplete and sends getters to
 * their default.
 */
#include "profile/EncryptedPrefs.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/Md5.h"
#include "platform/store/Prefs.h"
#include "profile/ProfileKeys.h"

namespace gemfall {

namespace {

constexpr std::string_view kCheckSuffix = "_encryption_check";
constexpr std::string_view kUsedKeySuffix = "_used_key";
// Must equal the size of ProfileKeys::prefsMixingKeys, since an index below it goes straight into
// that array.
constexpr int kMixingKeyCount = 5;

std::string Suffixed(std::string_view key, std::string_view suffix) {
    std::string name;
    name.reserve(key.size() + suffix.size());
    name.append(key).append(suffix);
    return name;
}

// The check value with mixing key `index`; empty without the keys.
std::string CheckValue(std::string_view type, int index, std::string_view value) {
    const ProfileKeys& keys = ProfileKeys::Current();
    if (!keys.IsComplete()) {
        static bool told = false;
        if (!told) {
            Log::Error("EncryptedPrefs: the build settings lack its keys; no value reads as set");
            told = true;
        }
        return {};
    }
    std::string text;
    // The int 42 is hashed as int, private key, mixing key and 42 joined by underscores, so the
    // string 42 gets a different check.
    text.append(type).append("_").append(keys.prefsPrivateKey).append("_");
    text.append(keys.prefsMixingKeys[static_cast<std::size_t>(index)]).append("_").append(value);
    return EncryptedPrefs::Md5(text);
}

}  // namespace

void EncryptedPrefs::SetInt(std::string_view key, int value) {
    Prefs::SetInt(key, value);
    SaveEncryption(key, "int", ValueText(value));
}

void EncryptedPrefs::SetFloat(std::string_view key, float value) {
    Prefs::SetFloat(key, value);
    SaveEncryption(key, "float", ValueText(value));
}

void EncryptedPrefs::SetString(std::string_view key, std::string_view value) {
    Prefs::SetString(key, value);
    SaveEncryption(key, "string", value);
}

int EncryptedPrefs::GetInt(std::string_view key, int defaultValue) {
    const int value = Prefs::GetInt(key, 0);
    return CheckEncryption(key, "int", ValueText(value)) ? value : defaultValue;
}

float EncryptedPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float value = Prefs::GetFloat(key, 0.0f);
    return CheckEncryption(key, "float", ValueText(value)) ? value : defaultValue;
}

std::string EncryptedPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string value = Prefs::GetString(key, {});
    return CheckEncryption(key, "string", value) ? value : std::string(defaultValue);
}

// Does not look at the check, so it can be true for a key whose getter still gives the default.
bool EncryptedPrefs::HasKey(std::string_view key) {
    return Prefs::HasKey(key);
}

void EncryptedPrefs::DeleteKey(std::string_view key) {
    Prefs::DeleteKey(key);
    Prefs::DeleteKey(Suffixed(key, kCheckSuffix));
    Prefs::DeleteKey(Suffixed(key, kUsedKeySuffix));
}

void EncryptedPrefs::SaveEncryption(std::string_view key, std::string_view type,
                                    std::string_view value) {
    const int index = Random::Range(0, kMixingKeyCount);
    const std::string check = CheckValue(type, index, value);
    if (check.empty()) {
        return;
    }
    Prefs::SetString(Suffixed(key, kCheckSuffix), check);
    Prefs::SetInt(Suffixed(key, kUsedKeySuffix), index);
}

bool EncryptedPrefs::CheckEncryption(std::string_view key, std::string_view type,
                                     std::string_view value) {
    const std::string checkKey = Suffixed(key, kCheckSuffix);
    if (!Prefs::HasKey(checkKey)) {
        return false;
    }
    const int index = Prefs::GetInt(Suffixed(key, kUsedKeySuffix), 0);
    // The index comes from the store and may be any number, so it is bounded before it picks a
    // mixing key.
    if (index < 0 || index >= kMixingKeyCount) {
        return false;
    }
    const std::string expected = CheckValue(type, index, value);
    // Without the empty test, an empty stored check would match while the keys are incomplete.
    return !expected.empty() && Prefs::GetString(checkKey) == expected;
}

std::string EncryptedPrefs::Md5(std::string_view strToEncrypt) {
    return Md5::Hex(strToEncrypt);
}

std::string EncryptedPrefs::ValueText(int value) {
    return std::to_string(value);
}

std::string EncryptedPrefs::ValueText(float value) {
    // Goes first because NaN fails both comparisons below and would reach the integer cast, which
    // is undefined for it.
    if (std::isnan(value)) {
        return "nan";
    }
    // Rounds down below zero too: 1.2345 gives 1234 and -0.0001 gives -1. The float nearest 0.7
    // lies just under it and gives 699, which still matches because reading repeats the same
    // calculation.
    const double scaled = std::floor(static_cast<double>(value) * 1000.0);
    // Beyond what a 64-bit integer holds only the sign is told apart.
    if (scaled >= 9.2e18) {
        return "inf";
    }
    if (scaled <= -9.2e18) {
        return "-inf";
    }
    return std::to_string(static_cast<std::int64_t>(scaled));
}

}  // namespace gemfall
