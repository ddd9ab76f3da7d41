/*
 * Edits one line of text from the keyboard, the clipboard, a system IME or the built-in Hangul
 * composer. Update reads the frame's input while the field is focused: the keys edit text_ at
 * caret_, and the syllable still being composed stays apart in composition_. RefreshDisplay merges
 * both for the Text component, scrolls it to the caret and switches the placeholder, while
 * Populate draws only the underline and the caret. Carets count code points; characterLimit counts
 * UTF-16 units.
 */
#include "platform/ui/InputField.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/core/CloneMap.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/Utf8.h"

namespace gemfall {

void InputField::SetText(std::string_view text) {
    Assign(text, true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    Assign(text, false);
}

// Replaces the whole text. Unlike typed characters, it passes neither the validator nor the
// control character filter.
void InputField::Assign(std::string_view text, bool notify) {
    std::string next;
    int units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = Utf8::Next(text, i);
        units += Utf8::Utf16Units(cp);
        // Cuts between code points, never inside one: with a limit of 4, three letters and a
        // character of two units keep only the letters. All that follows the first misfit is
        // dropped as well.
        if (characterLimit > 0 && units > characterLimit) {
            break;
        }
        Utf8::Append(next, cp);
    }
    const bool changed = next != text_;
    text_ = std::move(next);
    // Text set by code puts the caret at its end.
    caret_ = Utf8::Length(text_);
    RefreshDisplay();
    if (changed && notify) {
        onValueChanged.Invoke(text_);
    }
}

void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, Utf8::Length(text_));
    // Restarts the blink, so the caret shows at once at its new place.
    blinkStart_ = Time::unscaledTime();
}

bool InputField::AcceptsPointerEvent(PointerEventType type) const {
    return type == PointerEventType::Down;
}

void InputField::OnPointerDown(const PointerEventData& data) {
    if (!interactable) {
        return;
    }
    ActivateInputField();
    // The caret goes to the character boundary nearest the press.
    Text* shown = textComponent.Get();
    // While an IME composes, the caret must stay where its syllable is shown.
    if (shown == nullptr || !Engine::Current().input().composition.empty()) {
        return;
    }
    // Puts the open syllable into the text first, so that the positions measured below are
    // positions in text_.
    CommitComposition();
    const int count = Utf8::Length(text_);
    int best = count;
    float bestDistance = 1e30f;
    // There is one more boundary than characters. On a tie the earlier one wins.
    for (int i = 0; i <= count; ++i) {
        const float distance = std::abs(shown->GetCaretScreenRect(i).min.x - data.position.x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    SetCaretPosition(best);
}

void InputField::ActivateInputField() {
    if (!interactable || !isActiveAndEnabled()) {
        return;
    }
    // Update drops the focus of a field that is not the selected object, so selecting comes with
    // focusing.
    Engine::Current().ui().SetSelectedObject(&gameObject());
    // A field that is already focused keeps its caret and blink.
    if (!focused_) {
        focused_ = true;
        caret_ = Utf8::Length(text_);
        blinkStart_ = Time::unscaledTime();
        TellWindow(true);
    }
}

void InputField::SetHangulMode(bool on) {
    if (on == hangulMode_) {
        return;
    }
    // Commits under the old mode, so no half-built syllable is left behind by the switch.
    CommitComposition();
    hangulMode_ = on;
    onHangulModeChanged.Invoke(on);
}

void InputField::CommitComposition() {
    if (CommitHangul()) {
        onValueChanged.Invoke(text_);
    }
    composition_.clear();
    RefreshDisplay();
}

bool InputField::CommitHangul() {
    return InsertAll(hangul_.Commit());
}

bool InputField::InsertAll(std::string_view characters) {
    bool changed = false;
    for (std::size_t i = 0; i < characters.size();) {
        // Insert stands left of the ||, so it runs for each character even after one has gone in.
        changed = Insert(Utf8::Next(characters, i)) || changed;
    }
    return changed;
}

// Feeds one typed character to the composer or straight into the text, and returns whether text_
// changed. A jamo that only joins the open syllable returns false, so listeners of onValueChanged
// hear of a syllable when it is committed.
bool InputField::Type(char32_t character, bool imeComposing) {
    const char32_t jamo = hangulMode_ && !imeComposing ? HangulComposer::JamoForKey(character) : 0;
    if (jamo == 0) {
        // The open syllable was typed earlier, so it has to enter the text before this character.
        const bool committed = CommitHangul();
        return Insert(character) || committed;
    }
    // A full field starts no syllable that it could not take.
    if (hangul_.empty() && characterLimit > 0 && Utf8::Utf16Length(text_) >= characterLimit) {
        return false;
    }
    return InsertAll(hangul_.Feed(jamo));
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // The syllable being composed is part of what the player typed.
    if (CommitHangul()) {
        onValueChanged.Invoke(text_);
    }
    // Cleared before the selection and onEndEdit are touched: a handler that ends up here again
    // returns at the top, and the edit ends once.
    focused_ = false;
    composition_.clear();
    TellWindow(false);
    RefreshDisplay();
    Engine& engine = Engine::Current();
    // If the player has already selected something else, that selection stays.
    if (engine.ui().selectedObject() == &gameObject()) {
        engine.ui().SetSelectedObject(nullptr);
    }
    // Quitting is not the player finishing an edit.
    if (!engine.isQuitting()) {
        onEndEdit.Invoke(text_);
    }
}

void InputField::TellWindow(bool active) {
    // Without a window there is no text input to switch.
    Window* window = Engine::Current().window();
    if (window == nullptr) {
        return;
    }
    glm::ivec2 caret{0};
    if (Text* shown = textComponent.Get()) {
        caret = glm::ivec2(shown->GetCaretScreenRect(DisplayCaret()).min);
    }
    window->SetTextInputActive(active, caret);
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::OnCloned(const CloneMap& map) {
    textComponent = map.Remap(textComponent);
    placeholder = map.Remap(placeholder);
}

bool InputField::Insert(char32_t character) {
    if (character < 0x20 || character == 0x7F) {
        return false;
    }
    if (onValidateInput) {
        // The validator sees the text and caret before the insertion. It may swap the character,
        // or refuse it with 0.
        character = onValidateInput(text_, caret_, character);
        if (character == 0) {
            return false;
        }
    }
    // Checked after the validator, since a replacement may take a different number of units.
    if (characterLimit > 0 &&
        Utf8::Utf16Length(text_) + Utf8::Utf16Units(character) > characterLimit) {
        return false;
    }
    std::string encoded;
    Utf8::Append(encoded, character);
    text_.insert(Utf8::ByteOffset(text_, caret_), encoded);
    ++caret_;
    return true;
}

bool InputField::Paste() {
    // The clipboard belongs to the window's video system; headless has none.
    if (Engine::Current().window() == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return false;
    }
    // SDL allocates this copy, and SDL_free below has to release it.
    char* clipboard = SDL_GetClipboardText();
    if (clipboard == nullptr) {
        return false;
    }
    const std::string_view pasted(clipboard);
    bool changed = false;
    // One line: the paste stops at its first line break.
    for (std::size_t i = 0; i < pasted.size();) {
        const char32_t cp = Utf8::Next(pasted, i);
        if (cp == U'\n' || cp == U'\r') {
            break;
        }
        // Goes through Insert, so validator and limit apply to each character. One that is refused
        // is skipped and the rest is still tried.
        changed = Insert(cp) || changed;
    }
    SDL_free(clipboard);
    return changed;
}

void InputField::EraseAt(int index) {
    // Both offsets are in bytes, so a character of several bytes goes as a whole.
    const std::size_t from = Utf8::ByteOffset(text_, index);
    const std::size_t to = Utf8::ByteOffset(text_, index + 1);
    text_.erase(from, to - from);
}

void InputField::HandleKeys(bool& changed) {
    const InputState& input = Engine::Current().input();
    const int count = Utf8::Length(text_);
    if (input.IsPressed(Key::Backspace) && caret_ > 0) {
        EraseAt(caret_ - 1);
        --caret_;
        changed = true;
    }
    if (input.IsPressed(Key::Delete) && caret_ < count) {
        EraseAt(caret_);
        changed = true;
    }
    if (input.IsPressed(Key::Left)) {
        caret_ = std::max(0, caret_ - 1);
    }
    if (input.IsPressed(Key::Right)) {
        caret_ = std::min(Utf8::Length(text_), caret_ + 1);
    }
    if (input.IsPressed(Key::Home)) {
        caret_ = 0;
    }
    if (input.IsPressed(Key::End)) {
        caret_ = Utf8::Length(text_);
    }
}

// The order matters: the mode switch and editing keys come first, then typed characters, then the
// paste, and the listeners are told once at the end, before Enter or Escape can end the edit.
void InputField::Update() {
    if (!focused_) {
        return;
    }
    if (Engine::Current().ui().selectedObject() != &gameObject()) {
        DeactivateInputField();
        return;
    }
    const InputState& input = Engine::Current().input();
    if (input.IsPressed(Key::HangulToggle) || input.IsPressed(Key::RightAlt)) {
        SetHangulMode(!hangulMode_);
    }
    bool changed = false;
    const int caretBefore = caret_;
    const bool imeComposing = !input.composition.empty();
    // While the IME composes, the keys edit its syllable, not the text; the
    // field's own syllable takes Backspace, and any other editing key
    // commits it first.
    if (!imeComposing && !imeComposed_) {
        // Only the composition changes here, not text_, so `changed` stays false and the blink is
        // restarted by hand.
        if (!hangul_.empty() && input.IsPressed(Key::Backspace)) {
            hangul_.Backspace();
            blinkStart_ = Time::unscaledTime();
        } else {
            for (const Key key : {Key::Delete, Key::Left, Key::Right, Key::Home, Key::End}) {
                if (input.IsPressed(key)) {
                    // The commit moves the caret behind the syllable, and HandleKeys then starts
                    // from there: Left after composing 가 ends in front of it.
                    changed = CommitHangul() || changed;
                }
            }
            HandleKeys(changed);
        }
    }
    const std::string& typed = input.typedText;
    for (std::size_t i = 0; i < typed.size();) {
        changed = Type(Utf8::Next(typed, i), imeComposing) || changed;
    }
    if (!imeComposing && input.IsPressed(Key::V) &&
        (input.IsHeld(Key::LeftCtrl) || input.IsHeld(Key::RightCtrl))) {
        // The open syllable goes in ahead of the pasted text.
        changed = CommitHangul() || changed;
        changed = Paste() || changed;
    }
    imeComposed_ = imeComposing;
    composition_ = imeComposing ? input.composition : hangul_.composition();
    if (changed || caret_ != caretBefore) {
        blinkStart_ = Time::unscaledTime();
    }
    if (changed) {
        onValueChanged.Invoke(text_);
    }
    // Both keys keep the text as typed; Escape does not bring back the old one.
    if (input.IsPressed(Key::Enter) || input.IsPressed(Key::Escape)) {
        DeactivateInputField();
    }
}

void InputField::LateUpdate() {
    // Shows what Update changed in the text, caret and composition, as it mostly does not refresh
    // the display itself.
    RefreshDisplay();
}

int InputField::DisplayCaret() const {
    // caret_ stays in front of the composition, while the player sees the caret behind it.
    return caret_ + Utf8::Length(composition_);
}

void InputField::RefreshDisplay() {
    display_ = text_;
    display_.insert(Utf8::ByteOffset(display_, caret_), composition_);
    Text* shown = textComponent.Get();
    if (shown != nullptr) {
        shown->SetText(display_);
        KeepCaretVisible(*shown, DisplayCaret());
    }
    if (Text* hint = placeholder.Get()) {
        // The composition counts too, so the hint goes away with the first jamo.
        hint->SetEnabled(display_.empty());
    }
}

void InputField::KeepCaretVisible(Text& shown, int displayCaret) {
    const RectTransform* rt = shown.rectTransform();
    if (rt == nullptr) {
        return;
    }
    // Leaves room for the caret itself at the right edge.
    const float width = std::max(0.0f, rt->rect().size.x - caretWidth);
    const float caretX = shown.GetCharacterX(displayCaret);
    const float total = shown.preferredWidth();
    // Scrolls just far enough: in a width of 100, a caret at 130 gives scroll 30, and moving it
    // back to 20 then gives 20.
    if (caretX - scroll_ > width) {
        scroll_ = caretX - width;
    }
    if (caretX - scroll_ < 0.0f) {
        scroll_ = caretX;
    }
    // Never scroll past the end when the rest would fit.
    scroll_ = std::clamp(scroll_, 0.0f, std::max(0.0f, total - width));
    // The caret can lie beyond the preferred width, and the clamp then hides it again: with width
    // 100, total 120 and caret 130 it leaves 20, and this makes it 30.
    if (caretX - scroll_ > width) {
        scroll_ = caretX - width;
    }
    shown.SetHorizontalOffset(scroll_);
}

void InputField::Populate(UIGeometry& geometry, const RectTransform& /*rect*/) {
    Text* shown = textComponent.Get();
    if (!focused_ || shown == nullptr || !shown->rectTransform()) {
        return;
    }
    const UIRect bounds = shown->rectTransform()->screenRect();
    const float unit = std::abs(shown->rectTransform()->screenScale().x);
    // Keeps the underline and caret inside the text's rectangle, and opens no batch when nothing
    // of them is left.
    const auto clippedQuad = [&](glm::vec2 lo, glm::vec2 hi, glm::vec4 c) {
        lo = glm::max(lo, bounds.min);
        hi = glm::min(hi, bounds.max());
        if (lo.x < hi.x && lo.y < hi.y) {
            glm::vec2 uv;
            geometry.Begin(Engine::Current().ui().whiteTexture(uv), material);
            geometry.AddQuad(lo, hi, uv, uv, c);
        }
    };
    if (!composition_.empty()) {
        const UIRect from = shown->GetCaretScreenRect(caret_);
        const UIRect to = shown->GetCaretScreenRect(DisplayCaret());
        const float thickness = std::max(1.0f, unit * 1.5f);
        clippedQuad({from.min.x, from.min.y + thickness}, {to.min.x, from.min.y + 2.0f * thickness},
                    shown->color * tint());
    }
    // The lower bound keeps fmod from dividing by zero. With a period of 1 second the caret shows
    // in the first half: at 2.3 seconds the phase is 0.3 and it is drawn, at 2.7 it is not.
    const double phase = std::fmod(Time::unscaledTime() - blinkStart_,
                                   static_cast<double>(std::max(caretBlinkPeriod, 0.05f)));
    if (phase < 0.5 * static_cast<double>(caretBlinkPeriod)) {
        const UIRect caret = shown->GetCaretScreenRect(DisplayCaret());
        const float w = std::max(1.0f, caretWidth * unit);
        clippedQuad({caret.min.x, caret.min.y}, {caret.min.x + w, caret.max().y},
                    caretColor * tint());
    }
}

}  // namespace gemfall
