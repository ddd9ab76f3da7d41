/*
 * Checks the text encodings and the cipher behind the store. Base64 and MD5 are compared with
 * fixed results, and AES is checked for round trips, for refusals and against the openssl command
 * where that is installed. AES_encrypt gives Base64 text, which is why some tests decode it to
 * look at the bytes beneath. Failure is reported through an empty optional, not to be confused
 * with a present but empty string.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "platform/store/AES256Cipher.h"
#include "platform/store/Base64.h"
#include "platform/store/Md5.h"

namespace gemfall::test {
namespace {

using namespace std::literals;

// 32 characters, the 256 bits that the cipher needs; shorter keys are refused below.
constexpr std::string_view kKey = "0123456789abcdefghijklmnopqrstuv";

TEST(CipherTest, Base64IsStandardAndStrict) {
    struct Case {
        std::string_view bytes;
        std::string_view text;
    };
    // The last case needs the sv suffix: it carries the length, so the zero byte inside does not
    // end the text. Its four bytes ff fe 00 3f become //4A for the first three and Pw== for the
    // one left over.
    const Case cases[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe\x00?"sv, "//4APw=="},
    };
    for (const Case& c : cases) {
        const std::string bytes(c.bytes);
        EXPECT_EQ(Base64::Encode(bytes), c.text);
        EXPECT_EQ(Base64::Decode(c.text), bytes) << c.text;
    }
    // Too little padding, too much, a space, a line break, data after the padding, a character
    // outside the alphabet and padding in front.
    for (const std::string_view bad :
         {"Zg=", "Z===", "Zm 9v", "Zm9v\n", "Zg==Zg==", "*abc", "=Zg="}) {
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
    }
}

TEST(CipherTest, Md5GivesLowerCaseHex) {
    EXPECT_EQ(Md5::Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5::Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(CipherTest, AesIsDeterministicAndDecryptsWhatItEncrypts) {
    for (const std::string_view text :
         {std::string_view(""), std::string_view("{\"nickName\":\"\xed\x94\x8c\"}"),
          std::string_view("exactly 16 bytes")}) {
        const auto first = AES256Cipher::AES_encrypt(text, kKey);
        ASSERT_TRUE(first);
        EXPECT_EQ(AES256Cipher::AES_encrypt(text, kKey), first) << "same text, same output";
        // Sizes are checked on the decoded bytes: the empty text gives 16, and the 16-byte text
        // and the 18-byte JSON both give 32.
        const auto bytes = Base64::Decode(*first);
        ASSERT_TRUE(bytes);
        // PKCS#7 always pads, a whole block when the text fills its blocks.
        EXPECT_EQ(bytes->size(), (text.size() / 16 + 1) * 16);
        EXPECT_EQ(AES256Cipher::AES_decrypt(*first, kKey), text);
    }
}

TEST(CipherTest, AesRefusesBadKeysAndTexts) {
    const std::string cipher = AES256Cipher::AES_encrypt("the player's profile", kKey).value();
    // This key has the right length, so it is not refused outright. Decrypting with a wrong key
    // can by chance end in valid padding, so the test asks only that the original text does not
    // come back.
    EXPECT_NE(AES256Cipher::AES_decrypt(cipher, "vutsrqponmlkjihgfedcba9876543210"),
              "the player's profile");
    EXPECT_FALSE(AES256Cipher::AES_encrypt("text", "short key"));
    EXPECT_FALSE(AES256Cipher::AES_decrypt(cipher, "short key"));
    EXPECT_FALSE(AES256Cipher::AES_decrypt("not base64!", kKey));
    // Even an empty text encrypts to one whole block, so an empty cipher text cannot be genuine.
    EXPECT_FALSE(AES256Cipher::AES_decrypt("", kKey));
    // The 20-byte text gives 32 bytes, or 44 characters. Without the last four, 40 are left: still
    // valid Base64, but 30 bytes and so not whole blocks.
    EXPECT_FALSE(AES256Cipher::AES_decrypt(cipher.substr(0, cipher.size() - 4), kKey));
    EXPECT_FALSE(AES256Cipher::AES_decrypt("AAAAAAAAAAAAAAAAAAAA", kKey)) << "not whole blocks";
    // A refused text (bad padding under another key) leaves nothing behind
    // for the texts after it.
    EXPECT_FALSE(AES256Cipher::AES_decrypt(
        AES256Cipher::AES_encrypt("x", "vutsrqponmlkjihgfedcba9876543210").value(), kKey));
    EXPECT_EQ(AES256Cipher::AES_encrypt("the player's profile", kKey), cipher);
    EXPECT_EQ(AES256Cipher::AES_decrypt(cipher, kKey), "the player's profile");
}

TEST(CipherTest, AesMatchesTheOpensslCommandLine) {
    if (!std::filesystem::exists("/usr/bin/openssl")) {
        GTEST_SKIP() << "no openssl command";
    }
    TempDir dir("cipher");
    const std::string text = "{\"UserKey\":\"\",\"nickName\":\"Player\",\"grade\":1}";
    const std::filesystem::path input = dir.path() / "plain.txt";
    TempDir::Write(input, text);
    // The command takes its key in hex, two digits for each byte; the third char of the buffer
    // holds the terminating zero. The cast keeps a byte above 7f from being sign-extended into a
    // longer number.
    std::string hexKey;
    for (const char c : kKey) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
        hexKey += digits;
    }
    // -A keeps the Base64 on one line, as a wrapped output would not compare equal. The 32 hex
    // digits after -iv make 16 bytes, one AES block.
    const std::string command = "/usr/bin/openssl enc -aes-256-cbc -K " + hexKey + " -iv " +
                                std::string(32, '0') + " -base64 -A -in '" + input.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    // Read to the end first, then closed: a status other than 0 means the command failed, and its
    // output would prove nothing.
    ASSERT_EQ(pclose(pipe), 0);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
        output.pop_back();
    }
    EXPECT_EQ(AES256Cipher::AES_encrypt(text, kKey), output);
}

}  // namespace
}  // namespace gemfall::test
