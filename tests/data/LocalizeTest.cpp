/*
 * Checks which words and font sizes labels end up with, both from the language table and from the
 * loading screen's own list. The fixture writes a two-word table, loads it into the shared
 * TableManager and makes its own language field the source that LocalizeManager asks. A label made
 * after that is filled by the next Step, and a later ChangeLanguage refills it without one. The
 * device language comes from the locale variables, so tests that rely on it set those before the
 * Step that starts the label.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "DataFixture.h"
#include "data/DeviceLanguage.h"
#include "data/InitLoadingLocalize.h"
#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "data/UILocalize.h"
#include "platform/core/DeviceLocale.h"
#include "platform/ui/Text.h"

namespace gemfall::test {
namespace {

// Differs from the 30 and 32 in the word table, so a size that was kept can be told from one that
// was applied.
constexpr float kSceneFontSize = 17.0f;

// A label as a scene sets it up, before any word reaches it.
Text& AddLabel(GameObject& object) {
    Text& label = object.AddComponent<Text>();
    label.SetText("scene text");
    label.SetFontSize(kSceneFontSize);
    return label;
}

using Vars = std::map<std::string, std::string>;

// Sets the locale variables for one test and puts the old values back.
class Environment {
public:
    explicit Environment(const std::map<std::string, std::string>& values) {
        // All four variables are cleared, whatever the test passes in, so a locale set on the host
        // can't decide the result.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            // The value is copied because the pointer from getenv may not survive later setenv or
            // unsetenv calls. An unset variable is kept as nullopt, distinct from one set to an
            // empty string, so each goes back exactly as it was.
            saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
            unsetenv(name);
        }
        for (const auto& [name, value] : values) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // Restores just the four names saved by the constructor, so a test should pass in no others.
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class LocalizeTest : public DataTest {
protected:
    LocalizeTest() {
        // Word 2 has empty font cells in both languages, for the case where a label keeps its own
        // size.
        folder.Write("Table/Table_Language", MarkedUtf8("ID,KOR,KOR_Font,ENG,ENG_Font\n"
                                                        "1,전투,32,Battle,30\n"
                                                        "2,설정,,Settings,\n"));
        TableManager::instance().LoadGameTable({});
        LocalizeManager::SetLanguageSource([this] { return language; });
    }
    // The source lambda captures this, so it has to be replaced before the fixture is gone.
    ~LocalizeTest() override { LocalizeManager::SetLanguageSource({}); }

    // WordCode can be set after AddComponent because the word is looked up at Start, which the
    // next Step runs.
    Text& MakeLabel(int wordCode) {
        GameObject& object = GameObject::Create("label");
        Text& label = AddLabel(object);
        object.AddComponent<UILocalize>().WordCode = wordCode;
        return label;
    }

    LanguageType language = LanguageType::ENG;
};

TEST_F(LocalizeTest, RegistersWhenCreatedAndFillsWhenItStarts) {
    Text& label = MakeLabel(1);
    EXPECT_EQ(LocalizeManager::instance()->GetItemCount(), 1);
    EXPECT_EQ(label.text(), "scene text") << "filled at Start, not before";
    Step();
    EXPECT_EQ(label.text(), "Battle");
    EXPECT_EQ(label.fontSize(), 30.0f);
}

TEST_F(LocalizeTest, SwitchingLanguageTwiceComesBack) {
    Text& battle = MakeLabel(1);
    Text& settings = MakeLabel(2);
    Step();
    LocalizeManager& manager = *LocalizeManager::instance();

    language = LocalizeManager::GetSwitchedLanguage(language);
    // No Step follows: the call itself refreshes both labels.
    manager.ChangeLanguage(language);
    EXPECT_EQ(battle.text(), "전투");
    EXPECT_EQ(battle.fontSize(), 32.0f);
    EXPECT_EQ(settings.text(), "설정");
    EXPECT_EQ(settings.fontSize(), kSceneFontSize)
        << "an empty font column keeps the label's own size";

    language = LocalizeManager::GetSwitchedLanguage(language);
    manager.ChangeLanguage(language);
    EXPECT_EQ(language, LanguageType::ENG);
    EXPECT_EQ(battle.text(), "Battle");
    EXPECT_EQ(settings.text(), "Settings");
    EXPECT_EQ(LocalizeManager::GetSwitchedLanguage(LanguageType::NONE), LanguageType::KOR);
}

TEST_F(LocalizeTest, MissingWordsAndMissingDisplays) {
    // Two different gaps: code 99 has no row in the table, while the bare object has a valid code
    // but no Text to show the word.
    Text& unknown = MakeLabel(99);
    GameObject& bare = GameObject::Create("bare");
    bare.AddComponent<UILocalize>().WordCode = 1;
    LogCapture log;
    Step();
    EXPECT_EQ(unknown.text(), "scene text") << "a missing word leaves the label alone";
    EXPECT_TRUE(log.Contains("SetLanguage Get Text is Null"));

    // A destroyed label is passed over.
    Object::DestroyImmediate(bare);
    Text& battle = MakeLabel(1);
    Step();
    LocalizeManager::instance()->ChangeLanguage(LanguageType::KOR);
    EXPECT_EQ(battle.text(), "전투");
    // Three labels were registered in this test and the destroyed one no longer counts, which
    // leaves code 99 and the new one.
    EXPECT_EQ(LocalizeManager::instance()->GetItemCount(), 2);
}

TEST_F(LocalizeTest, WithoutASourceLabelsTakeTheDeviceLanguage) {
    // Takes off the source set by the fixture's constructor, so the device locale decides.
    LocalizeManager::SetLanguageSource({});
    Environment environment(Vars{{"LANG", "ja_JP.UTF-8"}});
    Text& label = MakeLabel(1);
    Step();
    EXPECT_EQ(label.text(), "Battle") << "a Japanese device shows English";
}

TEST(DeviceLanguageTest, KoreanIsKoreanAndEverythingElseEnglish) {
    struct Case {
        std::map<std::string, std::string> environment;
        LanguageType language;
    };
    // The rows fix the order of precedence. The first entry of LANGUAGE beats LANG, even when a
    // later entry is Korean, and LC_ALL beats LANG too. An empty LANGUAGE is passed over. The
    // language code is compared as a whole, so "kok" is not taken for "ko".
    const Case cases[] = {
        {{{"LANG", "ko_KR.UTF-8"}}, LanguageType::KOR},
        {{{"LANGUAGE", "ko:en_US"}, {"LANG", "en_US.UTF-8"}}, LanguageType::KOR},
        {{{"LANGUAGE", "en_GB:ko"}, {"LANG", "ko_KR.UTF-8"}}, LanguageType::ENG},
        {{{"LC_ALL", "ko_KR.eucKR"}, {"LANG", "en_US.UTF-8"}}, LanguageType::KOR},
        {{{"LC_MESSAGES", "ko"}}, LanguageType::KOR},
        {{{"LANGUAGE", ""}, {"LANG", "ko_KR"}}, LanguageType::KOR},
        {{{"LANG", "ja_JP.UTF-8"}}, LanguageType::ENG},
        {{{"LANG", "kok_IN"}}, LanguageType::ENG},
        {{{"LC_ALL", "C"}}, LanguageType::ENG},
        {{}, LanguageType::ENG},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so no case sees the variables of the one before.
        Environment environment(c.environment);
        EXPECT_EQ(GetDeviceLanguageType(), c.language) << DeviceLocale::Language();
    }
}

TEST_F(LocalizeTest, LoadingScreenTextFollowsTheDevice) {
    struct Case {
        std::string device;
        std::string shown;
    };
    const Case cases[] = {{"ko_KR.UTF-8", "로딩 중"}, {"ja_JP.UTF-8", "Loading"}};
    for (const Case& c : cases) {
        Environment environment(Vars{{"LANG", c.device}});
        GameObject& object = GameObject::Create("loading");
        Text& label = AddLabel(object);
        // English is listed twice and the Japanese device expects "Loading", so the last matching
        // entry wins over "Load".
        object.AddComponent<InitLoadingLocalize>().text = {{LanguageType::ENG, "Load"},
                                                           {LanguageType::KOR, "로딩 중"},
                                                           {LanguageType::ENG, "Loading"}};
        Step();
        EXPECT_EQ(label.text(), c.shown) << c.device;
        EXPECT_EQ(label.fontSize(), kSceneFontSize) << "the loading screen keeps its font size";
    }

    Environment environment(Vars{{"LANG", "ko_KR.UTF-8"}});
    GameObject& object = GameObject::Create("english only");
    Text& label = AddLabel(object);
    // A Korean device finds no Korean entry here; there is no fallback to English, and the label
    // keeps its scene text.
    object.AddComponent<InitLoadingLocalize>().text = {{LanguageType::ENG, "Loading"}};
    Step();
    EXPECT_EQ(label.text(), "scene text");
}

}  // namespace
}  // namespace gemfall::test
