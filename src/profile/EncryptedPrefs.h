#pragma once

#include <string>
#include <string_view>

namespace gemfall {

// Typed values in the settings store with a check value beside each, so that
// a value changed behind the game's back reads as the caller's default. The
// check is an MD5 of the type, a private key, one of five mixing keys (picked
// at random per write) and the value's text; the keys are build settings.
//   K                      the value
//   K_encryption_check     the check, 32 lower-case hex digits
//   K_used_key             index of the mixing key, 0..4
class EncryptedPrefs {
public:
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    // Removes the value with its check and mixing-key index.
    static void DeleteKey(std::string_view key);

    // `type` is "int", "float" or "string"; `value` the value's text
    // (ValueText).
    static void SaveEncryption(std::string_view key, std::string_view type, std::string_view value);
    static bool CheckEncryption(std::string_view key, std::string_view type,
                                std::string_view value);
    static std::string Md5(std::string_view strToEncrypt);

    // The text a value enters the check as: the decimal integer; for a float
    // the decimal of floor(value * 1000), so only three decimals count.
    static std::string ValueText(int value);
    static std::string ValueText(float value);
};

}  // namespace gemfall
