#pragma once

#include <memory>
#include <string>

#include "platform/core/ObjectRef.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class GameObject;
class InputField;
class Text;

// Edits the name shown in matches, in the lobby and on the ranking board.
// The field refuses the signs and invisible characters a name may not hold
// as they are typed or pasted; OK trims the name, tells the player why a
// blank one is refused, and stores and announces a changed one.
class UIPopup_ChangeNickName final : public UIPopup {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_ChangeNickName>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    // Set by the scene.
    ObjectRef<InputField> inputNickName;
    // Why the name was refused; empty otherwise.
    ObjectRef<Text> alertMsg;
    // The caption of the Hangul switch: which script the keys type.
    ObjectRef<Text> hangulCaption;

    // The nickname when the pop-up opened.
    std::string nickName;

    // The global bar steps aside while the pop-up is up.
    void Open();
    void ClosePopup() override;
    void OnOK();
    void OnCancel();
    // The 한/영 button: the keys type Hangul jamo or Latin letters.
    void OnToggleHangul();
    // The per-character filter of the field: the character, or 0 to refuse it.
    static char32_t MyValidate(char32_t charToValidate);

    GameObject* GetDefaultFocus() const override;

protected:
    void Awake() override;

private:
    void ShowAlert(int wordCode);
    void ShowHangulMode(bool on);

    // The word shown in alertMsg, 0 for none.
    int alertWord_ = 0;
    // Whether the global bar showed when the pop-up opened (over the
    // settings it did not).
    bool globalBarShown_ = false;
};

}  // namespace gemfall
