/*
 * Drives a text field with simulated taps, keys and input-method text, then compares the field's
 * text, the label that displays it and the listener calls. The fixture builds the field, its two
 * labels and the listeners before each test; a test must focus the field before typing, or the
 * text is dropped. Committed text and the syllable still being composed are kept apart: text()
 * holds the first, composition() the second, and the label shows both together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace gemfall::test {
namespace {

// A 300x40 field at (100, 100) with its text and a placeholder.
class InputFieldTest : public UITest {
protected:
    InputFieldTest() {
        Canvas& canvas = MakeCanvas();
        Image& background = MakeImage(canvas, {0, 0}, {100, 100}, {300, 40}, "Field");
        field = &background.gameObject().AddComponent<InputField>();
        shown = &MakeLabel(background, "Text");
        hint = &MakeLabel(background, "Placeholder");
        hint->SetText("이름");
        field->textComponent = shown;
        field->placeholder = hint;
        // The listeners record reports in order, so a test can compare the whole sequence and
        // notice an extra or missing call.
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
        Step();
    }
    Text& MakeLabel(Component& parent, std::string name) {
        RectTransform& rt = MakeRect(parent, {0, 0}, {0, 0}, {0, 0}, std::move(name));
        rt.SetStretch();
        // Ten units narrower than the stretched parent, so a label in the 300-wide field is 290
        // wide.
        rt.sizeDelta = {-10, 0};
        Text& label = rt.gameObject().AddComponent<Text>();
        label.SetWrap(false);
        label.SetOverflow(TextOverflow::Clip);
        label.SetAlignment(TextAnchor::MiddleLeft);
        // The labels lie over the field and must let presses through to it.
        label.raycastTarget = false;
        return label;
    }
    // The middle of the field, which spans 100 to 400 across and 100 to 140 up.
    void Focus() { Tap({250, 120}); }

    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, ValidationHookRefusesOrReplacesCharacters) {
    struct Case {
        const char* label;
        InputField::Validator hook;
        std::string typed;
        std::string expected;
    };
    // A hook that returns 0 refuses the character; another value goes in instead of the typed one.
    const Case cases[] = {
        {"digits only",
         [](const std::string&, int, char32_t c) -> char32_t {
             return c >= U'0' && c <= U'9' ? c : 0;
         },
         "12a3-4", "1234"},
        {"no Hangul",
         [](const std::string&, int, char32_t c) -> char32_t {
             // The range of precomposed Hangul syllables; the typed 힣 is its last one, so the
             // upper bound is tested too.
             return c >= 0xAC00 && c <= 0xD7A3 ? 0 : c;
         },
         "ab가c힣d", "abcd"},
        {"upper case",
         [](const std::string&, int, char32_t c) -> char32_t {
             return c >= U'a' && c <= U'z' ? c - 32 : c;
         },
         "gem1", "GEM1"},
    };
    Focus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        field->SetText("");
        field->onValidateInput = c.hook;
        Type(c.typed);
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_EQ(shown->text(), c.expected);
    }
}

TEST_F(InputFieldTest, HookSeesTheTextAndTheCaretIndex) {
    std::vector<int> indices;
    std::vector<std::string> seen;
    field->onValidateInput = [&](const std::string& text, int index, char32_t c) {
        indices.push_back(index);
        seen.push_back(text);
        return c;
    };
    Focus();
    Type("가나");
    PressKey(Key::Home);
    Type("x");
    EXPECT_EQ(field->text(), "x가나");
    // The index counts characters, not bytes: after 가, three bytes in UTF-8, it is 1. The hook
    // runs before the insertion, so the text it sees lacks the new character.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(seen, (std::vector<std::string>{"", "가", "가나"}));
}

TEST_F(InputFieldTest, CharacterLimitCountsUtf16Units) {
    field->characterLimit = 5;
    Focus();
    // Each emoji takes two units.
    Type(
        "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
        "ab");
    // Two emoji fill four of the five units, a takes the fifth and b is refused.
    EXPECT_EQ(field->text(),
              "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
              "a");
    field->SetText("한글한글");
    // Four syllables use four units, so the emoji would need a sixth. It is refused whole, and the
    // one-unit z still fits.
    Type("\xF0\x9F\x98\x80");
    EXPECT_EQ(field->text(), "한글한글");
    Type("z");
    EXPECT_EQ(field->text(), "한글한글z");
    // Text set by code is cut to the limit too.
    field->SetText("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");
}

TEST_F(InputFieldTest, CompositionIsShownButNotValidatedUntilCommitted) {
    int validated = 0;
    field->onValidateInput = [&](const std::string&, int, char32_t c) {
        ++validated;
        return c;
    };
    Focus();
    Type("a");
    Compose("ㅎ");
    Compose("하");
    Compose("한");
    // Just the typed a went through the hook; the three compositions did not.
    EXPECT_EQ(validated, 1);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(field->composition(), "한");
    EXPECT_EQ(shown->text(), "a한");
    EXPECT_FALSE(hint->enabled());
    // The IME commits: the syllable is typed and the composition ends.
    Queue([](InputState& in) {
        // Both changes land in the same frame, so no frame shows the syllable twice or not at all.
        in.composition.clear();
        in.typedText = "한";
    });
    Step();
    EXPECT_EQ(validated, 2);
    EXPECT_EQ(field->text(), "a한");
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "a한"}));
}

TEST_F(InputFieldTest, EditingKeysWorkByCodePoint) {
    Focus();
    Type("가나다라");
    PressKey(Key::Backspace);
    EXPECT_EQ(field->text(), "가나다");
    // The caret goes from 3 to 1, between 가 and 나, so Delete takes 나.
    PressKey(Key::Left);
    PressKey(Key::Left);
    PressKey(Key::Delete);
    EXPECT_EQ(field->text(), "가다");
    PressKey(Key::Home);
    // Nothing stands before the caret, so this leaves the text alone; Delete then takes 가.
    PressKey(Key::Backspace);
    EXPECT_EQ(field->text(), "가다");
    PressKey(Key::Delete);
    EXPECT_EQ(field->text(), "다");
    PressKey(Key::End);
    Type("a");
    // Already at the end, so the caret stays and the two Backspaces remove a and 다.
    PressKey(Key::Right);
    PressKey(Key::Backspace);
    PressKey(Key::Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(hint->enabled());
    PressKey(Key::Backspace);
    EXPECT_EQ(field->text(), "");
}

TEST_F(InputFieldTest, FocusComesWithAPressAndGoesWithEnterOrAPressElsewhere) {
    Type("ignored");
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isFocused());
    Focus();
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(window().textInputActive);
    Type("hi");
    PressKey(Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(window().textInputActive);
    Focus();
    Type("!");
    Tap({900, 600});
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(window().textInputActive);
    EXPECT_EQ(ends, (std::vector<std::string>{"hi", "hi!"}));
}

TEST_F(InputFieldTest, LongTextScrollsToKeepTheCaretInView) {
    Focus();
    Type("The quick brown fox jumps over the lazy dog, twice over");
    Step();
    EXPECT_GT(shown->horizontalOffset(), 0.0f);
    const UIRect bounds = shown->rectTransform()->screenRect();
    const UIRect caret = shown->GetCaretScreenRect(field->caretPosition());
    EXPECT_GE(caret.min.x, bounds.min.x);
    EXPECT_LE(caret.min.x, bounds.max().x);
    PressKey(Key::Home);
    EXPECT_FLOAT_EQ(shown->horizontalOffset(), 0.0f);
    // The clipped text draws nothing outside its rectangle.
    const UIDrawList& list = engine().ui().drawList();
    // With the caret at the start, the text's end runs past the field and must be cut off. The
    // background spans exactly 100 to 400 and passes as well.
    for (const UIVertex& v : list.vertices) {
        EXPECT_GE(v.position.x, 100.0f - 0.01f);
        EXPECT_LE(v.position.x, 400.0f + 0.01f);
    }
}

TEST_F(InputFieldTest, OwnHangulKeysComposeUntilAKeyOrTheEditEndsTheSyllable) {
    field->characterLimit = 4;
    Focus();
    PressKey(Key::RightAlt);
    EXPECT_TRUE(field->IsHangulMode());
    Type("gksrmf");
    // ㄱ can't join ㄴ as a double final, so r commits 한 and starts the next syllable.
    EXPECT_EQ(field->text(), "한");
    EXPECT_EQ(field->composition(), "글");
    EXPECT_EQ(shown->text(), "한글");
    PressKey(Key::Backspace);
    EXPECT_EQ(field->composition(), "그") << "Backspace takes back one jamo";
    EXPECT_EQ(field->text(), "한");
    // A key without a jamo, and an editing key, commit the syllable first.
    Type("1");
    EXPECT_EQ(field->text(), "한그1");
    Type("r");
    PressKey(Key::Left);
    // With 한, 그 and 1 already in, the ㄱ makes four characters, which is the limit.
    EXPECT_EQ(field->text(), "한그1ㄱ");
    EXPECT_EQ(field->composition(), "");
    // The field is full: no syllable starts that it could not take.
    Type("dk");
    EXPECT_EQ(field->text(), "한그1ㄱ");
    EXPECT_EQ(field->composition(), "");
    // Either key flips the mode: RightAlt turned it on above, and this one turns it off.
    PressKey(Key::HangulToggle);
    EXPECT_FALSE(field->IsHangulMode());
    field->SetText("");
    Type("ab");
    EXPECT_EQ(field->text(), "ab") << "Latin keys type Latin letters again";
    // The OS input method's text arrives as it is, Hangul mode or not.
    field->SetHangulMode(true);
    Compose("ㅎ");
    EXPECT_EQ(field->composition(), "ㅎ");
    Queue([](InputState& in) {
        in.composition.clear();
        in.typedText = "한";
    });
    Step();
    EXPECT_EQ(field->text(), "ab한");
    // Enter ends the edit with the syllable being composed in the text.
    Type("r");
    PressKey(Key::Enter);
    EXPECT_EQ(field->text(), "ab한ㄱ");
    // The report comes after the pending jamo is committed, so listeners get the full text.
    EXPECT_EQ(ends.back(), "ab한ㄱ");
}

}  // namespace
}  // namespace gemfall::test
