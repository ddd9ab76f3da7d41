#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/ObjectRef.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HangulComposer.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIEvent.h"

namespace gemfall {

class Text;

// A one-line text field. A press on it takes the focus and asks the window
// for typed text and the IME; the field shows the IME's syllable being
// composed (underlined) at the caret, and only committed characters go through
// `onValidateInput` and into `text`. Its own drawing is the caret and the
// underline; the background is an Image on the same object, which also takes
// the pointer (this graphic does not by default). Ctrl+V pastes.
//
// Without an IME the field can compose Hangul itself (the 2-set layout on
// the Latin keys): the 한/영 key or Right Alt switches it, and its syllable
// shows like the IME's until a key that is not a jamo, an editing key or
// the end of the edit commits it.
class InputField : public Graphic, public PointerHandler {
public:
    // Returns the character to insert, or 0 to refuse it. `charIndex` is the
    // caret's place in code points.
    using Validator =
        std::function<char32_t(const std::string& text, int charIndex, char32_t added)>;

    InputField() { raycastTarget = false; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<InputField>(*this);
    }

    // Shows the text; set it up unwrapped, clipped, middle-left.
    ObjectRef<Text> textComponent;
    // Shown while the field holds nothing.
    ObjectRef<Text> placeholder;
    // In UTF-16 code units; 0 for no limit.
    int characterLimit = 0;
    Validator onValidateInput;
    UIEvent<const std::string&> onValueChanged;
    // When the focus ends (Enter, Escape, a press elsewhere).
    UIEvent<const std::string&> onEndEdit;
    // The field's own Hangul composition was switched on or off.
    UIEvent<bool> onHangulModeChanged;
    bool interactable = true;
    glm::vec4 caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    // Canvas units.
    float caretWidth = 2.0f;
    // Seconds of one on-and-off cycle.
    float caretBlinkPeriod = 1.0f;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; tells the listeners when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    const std::string& composition() const { return composition_; }
    // In code points.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int position);

    bool IsHangulMode() const { return hangulMode_; }
    // Commits the syllable being composed first.
    void SetHangulMode(bool on);
    // Puts the field's own syllable being composed into the text, as a
    // button that reads the text must before it does (its press comes
    // before the field sees the focus go).
    void CommitComposition();

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    bool AcceptsPointerEvent(PointerEventType type) const override;
    void OnPointerDown(const PointerEventData& data) override;

    void Populate(UIGeometry& geometry, const RectTransform& rect) override;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void Assign(std::string_view text, bool notify);
    // The own composition into the text; true when that changed it.
    bool CommitHangul();
    // One typed character: a jamo for the own composition in Hangul mode,
    // else committed as it is.
    bool Type(char32_t character, bool imeComposing);
    // Inserts one committed character at the caret, if the hook and the limit
    // let it in.
    bool Insert(char32_t character);
    bool InsertAll(std::string_view characters);
    // Ctrl+V: the clipboard's first line, each character through Insert.
    bool Paste();
    void EraseAt(int index);
    void HandleKeys(bool& changed);
    void RefreshDisplay();
    void KeepCaretVisible(Text& shown, int displayCaret);
    int DisplayCaret() const;
    void TellWindow(bool active);

    std::string text_;
    // Shown at the caret: the IME's syllable, or the field's own.
    std::string composition_;
    HangulComposer hangul_;
    bool hangulMode_ = false;
    // The IME composed last frame: the keys that ended it are its own.
    bool imeComposed_ = false;
    // Text, composition inserted, as last shown.
    std::string display_;
    int caret_ = 0;
    bool focused_ = false;
    double blinkStart_ = 0.0;
    float scroll_ = 0.0f;
};

}  // namespace gemfall
