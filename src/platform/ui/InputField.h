#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/ObjectRef.h"
#include "platform/ui/Graphic.h"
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
    // Inserts one committed character at the caret, if the hook and the limit
    // let it in.
    bool Insert(char32_t character);
    // Ctrl+V: the clipboard's first line, each character through Insert.
    bool Paste();
    void EraseAt(int index);
    void HandleKeys(bool& changed);
    void RefreshDisplay();
    void KeepCaretVisible(Text& shown, int displayCaret);
    int DisplayCaret() const;
    void TellWindow(bool active);

    std::string text_;
    std::string composition_;
    // Text, composition inserted, as last shown.
    std::string display_;
    int caret_ = 0;
    bool focused_ = false;
    double blinkStart_ = 0.0;
    float scroll_ = 0.0f;
};

}  // namespace gemfall
