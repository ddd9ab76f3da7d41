#pragma once

#include <functional>
#include <memory>

#include "platform/core/ObjectRef.h"
#include "ui/popups/UIPopupRewardedOffer.h"

namespace gemfall {

class Text;

// The town's offers between steps: a full heal at the healer (type 1) or a
// choice of skills at the ability stand (type 2), for an advertisement.
class UIPopup_RewardAds final : public UIPopupRewardedOffer {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_RewardAds>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    ObjectRef<Text> rewardDesc;
    // 1 healer, 2 ability stand.
    int type = 0;

    void Open(int type, std::function<void(int)> callback);
    void OnShowAds();
};

}  // namespace gemfall
