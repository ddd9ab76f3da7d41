#include <gtest/gtest.h>

#include <string>

#include "platform/ui/HangulComposer.h"
#include "platform/ui/Utf8.h"

namespace gemfall::test {
namespace {

// Types Latin keys of the 2-set layout ('<' is Backspace, other keys go in
// as they are); returns what was committed followed by the composition.
std::string TypeKeys(std::string_view keys) {
    HangulComposer composer;
    std::string out;
    for (const char key : keys) {
        if (key == '<') {
            composer.Backspace();
            continue;
        }
        const char32_t jamo = HangulComposer::JamoForKey(static_cast<char32_t>(key));
        out += composer.Feed(jamo != 0 ? jamo : static_cast<char32_t>(key));
    }
    return out + composer.composition();
}

TEST(HangulComposerTest, KeysComposeSyllables) {
    struct Case {
        const char* keys;
        const char* text;
    };
    const Case cases[] = {
        {"gksrmf", "한글"},
        {"dkssudgktpdy", "안녕하세요"},
        // A final consonant moves on when a vowel follows it.
        {"rkrk", "가가"},
        // Double finals, and the split of one before a vowel.
        {"dlfr", "읽"},
        {"dlfrk", "일가"},
        {"qkfq", "밟"},
        // Compound vowels.
        {"dhk", "와"},
        {"dnjs", "원"},
        {"dml", "의"},
        // Shift: the tense consonants and the two diphthongs.
        {"Rkt", "깟"},
        {"RkT", "깠"},
        {"Qkd", "빵"},
        {"dO", "얘"},
        {"ehfEk", "돌따"},
        // The tense consonants that never end a syllable start the next.
        {"rkQ", "가ㅃ"},
        // Jamo that form no syllable stand alone.
        {"rr", "ㄱㄱ"},
        {"kk", "ㅏㅏ"},
        {"k", "ㅏ"},
        {"hk", "ㅘ"},
        // A key without a jamo commits the syllable and goes in as it is.
        {"gks 1", "한 1"},
        // Capitals of the keys Shift does not change type the same jamo.
        {"GKS", "한"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypeKeys(c.keys), c.text) << c.keys;
    }
}

TEST(HangulComposerTest, BackspaceTakesBackOneJamoOfTheSyllable) {
    struct Case {
        const char* keys;
        const char* text;
    };
    const Case cases[] = {
        {"gks<", "하"},  {"gks<<", "ㅎ"},   {"gks<<<", ""},       {"dhk<", "오"},
        {"dlfr<", "일"}, {"rkrk<", "가ㄱ"}, {"gksrmf<<", "한ㄱ"}, {"<", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypeKeys(c.keys), c.text) << c.keys;
    }
}

TEST(HangulComposerTest, EveryLatinLetterHasAJamoAndNothingElseDoes) {
    for (char32_t c = U'a'; c <= U'z'; ++c) {
        EXPECT_NE(HangulComposer::JamoForKey(c), 0u) << static_cast<char>(c);
        EXPECT_NE(HangulComposer::JamoForKey(c - U'a' + U'A'), 0u) << static_cast<char>(c);
    }
    for (const char32_t c : {U'1', U' ', U'@', U'가', U'ㄱ'}) {
        EXPECT_EQ(HangulComposer::JamoForKey(c), 0u);
    }
    HangulComposer composer;
    EXPECT_TRUE(composer.empty());
    EXPECT_FALSE(composer.Backspace());
    composer.Feed(HangulComposer::JamoForKey(U'g'));
    composer.Feed(HangulComposer::JamoForKey(U'k'));
    EXPECT_EQ(composer.Commit(), "하");
    EXPECT_TRUE(composer.empty());
    EXPECT_EQ(composer.composition(), "");
}

}  // namespace
}  // namespace gemfall::test
