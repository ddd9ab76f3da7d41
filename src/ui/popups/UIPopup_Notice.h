#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/ObjectRef.h"
#include "ui/popups/UIPopup.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall {

class GameObject;
class Text;

// One word of the language table with OK, or OK and Cancel; it tells its
// caller which was pressed: 1 OK, 0 Cancel. Every opening is answered once.
class UIPopup_Notice final : public UIPopup {
public:
    ObjectRef<Text> notice;
    ObjectRef<GameObject> OKOnly;
    ObjectRef<GameObject> OKCancel;
    // The OK button of each group, where the keys start.
    ObjectRef<GameObject> okOnlyButton;
    ObjectRef<GameObject> okCancelButton;
    std::function<void(int)> callbackResult;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_Notice>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    void Open(UIPopupOKStype type, int stringCode, std::function<void(int)> callback);
    // The same with a text the caller put together from words.
    void OpenText(UIPopupOKStype type, const std::string& text, std::function<void(int)> callback);
    void OnOK();
    void OnCancel();
    // The back key is the Cancel of a two-button notice and the OK of a
    // one-button one.
    void OnBackKeyClosed() override;
    GameObject* GetDefaultFocus() const override;

    UIPopupOKStype type() const { return type_; }

protected:
    // A notice of one word follows a change of language.
    void Awake() override;

private:
    void Answer(int result);
    void ShowWord();

    UIPopupOKStype type_ = UIPopupOKStype::OKOnly;
    // The word shown, 0 for a text of the caller's.
    int wordCode_ = 0;
};

}  // namespace gemfall
