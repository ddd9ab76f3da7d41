/*
 * Checks the nickname rules on their own and then the popup that applies them. The first test
 * passes texts straight to NickNameRules::Check and single characters to IsRefused, with no
 * interface running. The fixture tests open the popup from the lobby, type or set a name, and
 * confirm or cancel it. They read the outcome from the input field, the alert text, the profile,
 * the lobby's label and the popup manager. The last one follows the global bar, which has to stay
 * hidden while a popup that hides it is still open.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/TableManager.h"
#include "data/WordID.h"
#include "platform/ui/InputField.h"
#include "ui/InterfaceFixture.h"
#include "ui/UIGlobal.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIMain.h"
#include "ui/popups/NickNameRules.h"
#include "ui/popups/UIPopup_ChangeNickName.h"
#include "ui/popups/UIPopup_Setting.h"

namespace gemfall::test {
namespace {

using Verdict = NickNameRules::Verdict;

TEST(NickNameRulesTest, NamesAreTrimmedAndJudged) {
    struct Case {
        const char* label;
        std::string typed;
        Verdict verdict;
        std::string name;
    };
    // The last column is the name after trimming, and a refused name is handed back too. Ordinary,
    // no-break and ideographic spaces are trimmed at the ends, but zero-width characters are not,
    // so a name made only of those is refused and not blank. Length is judged after trimming: a
    // space and 14 letters are 15 units as typed, 14 once trimmed, and pass.
    const Case cases[] = {
        {"Hangul", "플레이어", Verdict::ok, "플레이어"},
        {"Latin and digits", "Player7", Verdict::ok, "Player7"},
        {"digits", "12345", Verdict::ok, "12345"},
        {"a space inside", "홍 길동", Verdict::ok, "홍 길동"},
        {"trimmed", "  Mina \u3000", Verdict::ok, "Mina"},
        {"empty", "", Verdict::blank, ""},
        {"spaces only", " \u00A0\u3000 ", Verdict::blank, ""},
        {"a refused sign", "a@b", Verdict::refusedCharacter, "a@b"},
        {"a tab", "a\tb", Verdict::refusedCharacter, "a\tb"},
        {"a C1 control", "a\u0085b", Verdict::refusedCharacter, "a\u0085b"},
        {"zero-width space", "a\u200Bb", Verdict::refusedCharacter, "a\u200Bb"},
        {"zero-width only", "\u200B\u200D", Verdict::refusedCharacter, "\u200B\u200D"},
        {"byte order mark", "\uFEFFab", Verdict::refusedCharacter, "\uFEFFab"},
        {"right-to-left override", "ab\u202Ecd", Verdict::refusedCharacter, "ab\u202Ecd"},
        {"Hangul filler", "\u3164", Verdict::refusedCharacter, "\u3164"},
        {"14 Hangul", "가나다라마바사아자차카타파하", Verdict::ok, "가나다라마바사아자차카타파하"},
        {"15 Hangul", "가나다라마바사아자차카타파하가", Verdict::tooLong,
         "가나다라마바사아자차카타파하가"},
        {"14 Latin", "abcdefghijklmn", Verdict::ok, "abcdefghijklmn"},
        {"15 Latin", "abcdefghijklmno", Verdict::tooLong, "abcdefghijklmno"},
        // Seven characters past U+FFFF are 14 UTF-16 units.
        {"14 units in 7 characters", "😀😀😀😀😀😀😀", Verdict::ok, "😀😀😀😀😀😀😀"},
        {"15 units in 8 characters", "😀😀😀😀😀😀😀a", Verdict::tooLong, "😀😀😀😀😀😀😀a"},
        {"15 before trimming", " abcdefghijklmn", Verdict::ok, "abcdefghijklmn"},
    };
    for (const Case& c : cases) {
        const NickNameRules::Result result = NickNameRules::Check(c.typed);
        EXPECT_EQ(result.verdict, c.verdict) << c.label;
        EXPECT_EQ(result.name, c.name) << c.label;
    }
    for (const char32_t sign : U"~!@#$%^&*()=+|\\/:;?\"<>'") {
        // A range-for over a string literal also visits its terminating zero, which is not one of
        // the signs.
        if (sign != 0) {
            EXPECT_TRUE(NickNameRules::IsRefused(sign)) << static_cast<int>(sign);
        }
    }
    // The other side of the rule: a lone jamo, a space, some punctuation and a character past
    // U+FFFF have to pass, so a filter made too wide shows up here.
    for (const char32_t kept :
         {U'A', U'z', U'0', U'가', U'ㄱ', U' ', U'_', U'-', U'.', U'[', U'😀'}) {
        EXPECT_FALSE(NickNameRules::IsRefused(kept)) << static_cast<int>(kept);
    }
}

class ChangeNickNameTest : public InterfaceTest {
protected:
    // Opened as the player does, with the lobby's nickname.
    UIPopup_ChangeNickName& OpenNickName() {
        Click(*ui_->GetMainUI()->NickName);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this helper
        // has to return a reference.
        EXPECT_TRUE(popups_->IsOpen(*popups_->Pop_ChangeNickName));
        return *popups_->Pop_ChangeNickName->GetComponent<UIPopup_ChangeNickName>();
    }
    // Queues the whole text as typed input and runs the step that delivers it. The lambda keeps
    // its own copy of the text.
    void Type(std::string text) {
        Queue([text](InputState& in) { in.typedText = text; });
        Step();
    }
    void ClickButton(const UIPopup& popup, const char* path) {
        Transform* button = popup.transform().FindPath(path);
        // A failed ASSERT leaves only this helper, not the test that called it, but it does keep
        // the null button from being clicked.
        ASSERT_NE(button, nullptr) << path;
        Click(button->gameObject());
    }
    std::string LobbyName() { return TextOf(ui_->GetMainUI()->NickNameText); }
};

TEST_F(ChangeNickNameTest, TheFieldRefusesSignsControlAndInvisibleCharactersAsTheyAreTyped) {
    UIPopup_ChangeNickName& popup = OpenNickName();
    InputField& field = *popup.inputNickName;
    EXPECT_TRUE(field.isFocused()) << "the keys type into the name at once";
    EXPECT_EQ(field.text(), "Player");
    // With Hangul mode on, Latin keys would be composed into syllables, so it is switched off to
    // see the letters as typed.
    field.SetHangulMode(false);
    field.SetText("");
    Type("A@B\u200BC\u0007D");
    EXPECT_EQ(field.text(), "ABCD");
}

TEST_F(ChangeNickNameTest, HangulKeysTypeAKoreanNameThatOkStoresAndAnnounces) {
    UIPopup_ChangeNickName& popup = OpenNickName();
    InputField& field = *popup.inputNickName;
    field.SetText("");
    ClickButton(popup, "Fit/Face/ButtonHangul");
    // The button may have switched the mode either way, depending on how the field started. If
    // Hangul is off now, right Alt turns it on.
    if (!field.IsHangulMode()) {
        Press(Key::RightAlt);
    }
    ASSERT_TRUE(field.IsHangulMode());
    EXPECT_EQ(TextOf(popup.hangulCaption),
              TableManager::instance().GetLanguageText(
                  WordID::HangulKeys, static_cast<LanguageType>(Profile().GetLanguageType())));
    // The field lost the focus to the button: it takes it back on a click.
    Click(field.gameObject());
    // On the two-set Korean keyboard g-h-d gives 홍, r-l-f gives 길 and e-h-d gives 동. The last
    // syllable stays in composition, because a vowel typed next would take its final consonant
    // away.
    Type("ghdrlfehd");
    EXPECT_EQ(field.text(), "홍길");
    EXPECT_EQ(field.composition(), "동");
    // OK takes the syllable still being composed with it.
    ClickButton(popup, "Fit/Face/ButtonOK");
    EXPECT_FALSE(popups_->IsOpen(*popups_->Pop_ChangeNickName));
    EXPECT_EQ(Profile().GetNickName(), "홍길동");
    EXPECT_EQ(LobbyName(), "홍길동") << "the lobby heard ChangeNickName";
}

TEST_F(ChangeNickNameTest, ABlankNameIsRefusedWithTheTablesWordAndTheNameIsKept) {
    UIPopup_ChangeNickName& popup = OpenNickName();
    // Three spaces trim to nothing, which Check judges as blank.
    popup.inputNickName->SetText("   ");
    popup.OnOK();
    EXPECT_TRUE(popups_->IsOpen(*popups_->Pop_ChangeNickName));
    const auto language = static_cast<LanguageType>(Profile().GetLanguageType());
    EXPECT_EQ(TextOf(popup.alertMsg),
              TableManager::instance().GetLanguageText(WordID::NicknameRefused, language));
    EXPECT_EQ(Profile().GetNickName(), "Player");
    EXPECT_TRUE(popup.inputNickName->isFocused()) << "the player types on to mend it";
    Type("x");
    EXPECT_EQ(TextOf(popup.alertMsg), "") << "the refusal goes with the name it was about";

    // A name set by code past the field's filter is judged whole.
    popup.inputNickName->SetText("Mi\u200Bna");
    popup.OnOK();
    EXPECT_TRUE(popups_->IsOpen(*popups_->Pop_ChangeNickName));

    // Trimmed, and the same name as before closes without a change.
    popup.inputNickName->SetText("  Player  ");
    popup.OnOK();
    EXPECT_FALSE(popups_->IsOpen(*popups_->Pop_ChangeNickName));
    EXPECT_EQ(Profile().GetNickName(), "Player");
}

TEST_F(ChangeNickNameTest, TheGlobalBarStepsAsideAndComesBackAsItWas) {
    // The tests ask for activeInHierarchy, which is also false when a parent is switched off, so
    // it doesn't matter at which level the bar is hidden.
    const GameObject& gold = ui_->GetGlobalUI()->GetGoldGem()->gameObject();
    UIPopup_ChangeNickName& popup = OpenNickName();
    EXPECT_FALSE(gold.activeInHierarchy());
    popup.OnCancel();
    EXPECT_TRUE(gold.activeInHierarchy());

    // From the settings, which hide it too, it stays hidden until they close.
    UIPopup_Setting& settings = *popups_->OpenPopup_Setting();
    settings.OnChangeNickName();
    ASSERT_TRUE(popups_->IsOpen(*popups_->Pop_ChangeNickName));
    // Two popups hide the bar at this point. Closing the upper one must not show it while the
    // settings below are still open.
    popup.OnCancel();
    EXPECT_FALSE(gold.activeInHierarchy());
    settings.OnClose();
    EXPECT_TRUE(gold.activeInHierarchy());
}

}  // namespace
}  // namespace gemfall::test
