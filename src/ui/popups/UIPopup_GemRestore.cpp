/*
 * Shows how many gems an advertisement gives back and leaves the viewing to the rewarded-offer
 * base: Open hands it the callback, OnOK starts the advertisement.
 */
#include "ui/popups/UIPopup_GemRestore.h"

#include <string>
#include <utility>

#include "platform/core/CloneMap.h"
#include "platform/ui/Text.h"

namespace gemfall {

void UIPopup_GemRestore::OnCloned(const CloneMap& map) {
    UIPopupRewardedOffer::OnCloned(map);
    gemAmount = map.Remap(gemAmount);
}

void UIPopup_GemRestore::Open(int amount, std::function<void(int)> callback) {
    Reset(std::move(callback));
    if (Text* label = gemAmount.Get()) {
        label->SetText(std::to_string(amount));
    }
}

void UIPopup_GemRestore::OnOK() {
    WatchAdvertisement({});
}

}  // namespace gemfall
