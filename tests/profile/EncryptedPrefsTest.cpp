/*
 * Checks that a value saved through EncryptedPrefs is returned only while the check stored beside
 * it still matches. The value itself lies readable in Prefs under its own key, with the digest and
 * the index of the mixing key in two further entries. The tests alter those entries through Prefs
 * directly and then expect the caller's default.
 */
#include <gtest/gtest.h>

#include <regex>

#include "ProfileFixture.h"
#include "profile/EncryptedPrefs.h"

namespace gemfall::test {
namespace {

using EncryptedPrefsTest = ProfileTest;

TEST_F(EncryptedPrefsTest, ValuesComeBackWithACheckBesideThem) {
    EncryptedPrefs::SetInt("coins", 1200);
    EncryptedPrefs::SetFloat("volume", 0.75f);
    EncryptedPrefs::SetString("name", "\xea\xb0\x80 Gem");
    // Closing and reopening makes the reads below depend on what was stored, not on what was held
    // in memory.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.path()));

    EXPECT_EQ(EncryptedPrefs::GetInt("coins", -1), 1200);
    EXPECT_FLOAT_EQ(EncryptedPrefs::GetFloat("volume", -1.0f), 0.75f);
    EXPECT_EQ(EncryptedPrefs::GetString("name", "none"), "\xea\xb0\x80 Gem");
    const std::string check = Prefs::GetString("coins_encryption_check");
    EXPECT_TRUE(std::regex_match(check, std::regex("[0-9a-f]{32}"))) << check;
    // A missing entry would give -1 and fail the range check below; a stored index picks one of
    // five mixing keys.
    const int used = Prefs::GetInt("coins_used_key", -1);
    EXPECT_GE(used, 0);
    EXPECT_LT(used, 5);
    EXPECT_TRUE(EncryptedPrefs::HasKey("coins"));
    EXPECT_FALSE(EncryptedPrefs::HasKey("coins_missing"));
}

TEST_F(EncryptedPrefsTest, AValueChangedBehindItsBackReadsAsTheDefault) {
    EncryptedPrefs::SetInt("coins", 1200);
    EncryptedPrefs::SetString("name", "Gem");
    Prefs::SetInt("coins", 999999);
    Prefs::SetString("name", "Cheat");
    EXPECT_EQ(EncryptedPrefs::GetInt("coins", -1), -1);
    EXPECT_EQ(EncryptedPrefs::GetInt("coins"), 0);
    EXPECT_EQ(EncryptedPrefs::GetString("name", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("coins"), 999999) << "the stored entries are left as they are";

    // A value without its check, or with a mixing key index out of range.
    Prefs::SetInt("plain", 5);
    EXPECT_EQ(EncryptedPrefs::GetInt("plain", -1), -1);
    // Writing the value again restores a matching check, so the index of 7 is the only thing wrong
    // at the next read.
    EncryptedPrefs::SetInt("coins", 10);
    Prefs::SetInt("coins_used_key", 7);
    EXPECT_EQ(EncryptedPrefs::GetInt("coins", -1), -1);
    // A check written in capitals is not the check.
    EncryptedPrefs::SetInt("coins", 10);
    std::string upper = Prefs::GetString("coins_encryption_check");
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    Prefs::SetString("coins_encryption_check", upper);
    EXPECT_EQ(EncryptedPrefs::GetInt("coins", -1), -1);
}

TEST_F(EncryptedPrefsTest, FloatsAreCheckedToThreeDecimals) {
    // The text is the value times 1000, rounded down: 1234.5 and 1234.9 both give 1234, while -0.5
    // gives -1, where cutting off the fraction would give 0.
    EXPECT_EQ(EncryptedPrefs::ValueText(1.2345f), "1234");
    EXPECT_EQ(EncryptedPrefs::ValueText(1.2349f), EncryptedPrefs::ValueText(1.2345f));
    EXPECT_EQ(EncryptedPrefs::ValueText(-0.0005f), "-1");
    EncryptedPrefs::SetFloat("speed", 1.2345f);
    Prefs::SetFloat("speed", 1.2349f);
    EXPECT_FLOAT_EQ(EncryptedPrefs::GetFloat("speed", -1.0f), 1.2349f)
        << "a change past the third decimal is not seen";
    // 1.2355 gives 1235, which no longer matches the check made for 1234.
    Prefs::SetFloat("speed", 1.2355f);
    EXPECT_FLOAT_EQ(EncryptedPrefs::GetFloat("speed", -1.0f), -1.0f);
}

TEST_F(EncryptedPrefsTest, DeleteRemovesTheValueAndItsCheck) {
    EncryptedPrefs::SetInt("coins", 3);
    EncryptedPrefs::DeleteKey("coins");
    for (const char* key : {"coins", "coins_encryption_check", "coins_used_key"}) {
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    }
}

TEST_F(EncryptedPrefsTest, TheCheckIsTheDigestOfTypeKeysAndValue) {
    // A well-known MD5 result pins the digest first, so a mismatch further down points to the text
    // being hashed.
    EXPECT_EQ(EncryptedPrefs::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EncryptedPrefs::SetInt("coins", 42);
    const ProfileKeys& keys = ProfileKeys::Current();
    const int used = Prefs::GetInt("coins_used_key");
    // The value's type is part of the text, and the stored index selects the mixing key that goes
    // between the private key and the value.
    const std::string text = "int_" + keys.prefsPrivateKey + "_" +
                             keys.prefsMixingKeys[static_cast<std::size_t>(used)] + "_42";
    EXPECT_EQ(Prefs::GetString("coins_encryption_check"), EncryptedPrefs::Md5(text));
}

}  // namespace
}  // namespace gemfall::test
