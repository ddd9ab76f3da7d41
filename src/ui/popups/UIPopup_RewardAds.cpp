/*
 * Offers a reward for an advertisement on top of UIPopupRewardedOffer, which is given the callback
 * and runs the advertisement. Open resets the base and picks the description by type; OnShowAds
 * reports the start and passes on the report of the finish.
 */
#include "ui/popups/UIPopup_RewardAds.h"

#include <string>
#include <utility>

#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "data/UILocalize.h"
#include "data/WordID.h"
#include "online/SocialInit.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace gemfall {

namespace {

// A label shows `word` in the player's language, now and after a change of
// language; a missing word leaves it as it is.
void ShowWord(Text* label, int word) {
    if (label == nullptr) {
        return;
    }
    // A label with a UILocalize is given the word code, so that component writes the text; others
    // get the text directly.
    if (auto* localize = label->gameObject().GetComponent<UILocalize>()) {
        localize->WordCode = word;
        localize->SetLanguage(LocalizeManager::GetLanguageType());
        return;
    }
    const LanguageInfo* text =
        TableManager::instance().GetLanguageWord(word, LocalizeManager::GetLanguageType());
    if (text != nullptr) {
        label->SetText(text->Text);
    }
}

}  // namespace

void UIPopup_RewardAds::OnCloned(const CloneMap& map) {
    UIPopupRewardedOffer::OnCloned(map);
    rewardDesc = map.Remap(rewardDesc);
}

void UIPopup_RewardAds::Open(int offerType, std::function<void(int)> callback) {
    Reset(std::move(callback));
    // Stored before the check: an unknown type keeps the old description but is still the one
    // reported.
    type = offerType;
    if (offerType != 1 && offerType != 2) {
        return;
    }
    ShowWord(rewardDesc.Get(), offerType == 1 ? WordID::HealerOffer : WordID::AbilityOffer);
}

void UIPopup_RewardAds::OnShowAds() {
    if (isWaitingForAdvertisement()) {
        return;
    }
    const SocialInit::Parameters parameters = {{"Type", std::to_string(type)}};
    SocialInit* social = SocialInit::instance();
    if (social != nullptr) {
        social->LogEvent("Ads_RewardStart", parameters);
    }
    // The parameters are captured by value, so both reports carry the same type even if Open
    // changes it in between.
    WatchAdvertisement([parameters] {
        if (SocialInit* reporter = SocialInit::instance()) {
            reporter->LogEvent("Ads_RewardFinish", parameters);
        }
    });
}

}  // namespace gemfall
