#pragma once

#include <functional>
#include <memory>

#include "platform/core/ObjectRef.h"
#include "ui/popups/UIPopupRewardedOffer.h"

namespace gemfall {

class Text;

// Gives back a number of gems for an advertisement.
class UIPopup_GemRestore final : public UIPopupRewardedOffer {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_GemRestore>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    ObjectRef<Text> gemAmount;

    void Open(int amount, std::function<void(int)> callback);
    void OnOK();
};

}  // namespace gemfall
