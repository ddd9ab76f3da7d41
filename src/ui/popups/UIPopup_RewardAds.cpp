#include "ui/popups/UIPopup_RewardAds.h"

#include <string>
#include <utility>

#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "online/SocialInit.h"
#include "platform/core/CloneMap.h"
#include "platform/ui/Text.h"

namespace gemfall {

void UIPopup_RewardAds::OnCloned(const CloneMap& map) {
    UIPopupRewardedOffer::OnCloned(map);
    title = map.Remap(title);
    rewardDesc = map.Remap(rewardDesc);
}

void UIPopup_RewardAds::Open(int offerType, std::function<void(int)> callback) {
    Reset(std::move(callback));
    type = offerType;
    const int word = offerType == 1   ? WordID::HealerOffer
                     : offerType == 2 ? WordID::AbilityOffer
                                      : 0;
    if (word == 0) {
        return;
    }
    const LanguageInfo* text =
        TableManager::instance().GetLanguageWord(word, LocalizeManager::GetLanguageType());
    Text* label = rewardDesc.Get();
    if (text != nullptr && label != nullptr) {
        label->SetText(text->Text);
    }
    if (Text* heading = title.Get()) {
        heading->SetText(Words::Get(offerType == 1 ? WordID::Healer : WordID::Ability));
    }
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
    WatchAdvertisement([parameters] {
        if (SocialInit* reporter = SocialInit::instance()) {
            reporter->LogEvent("Ads_RewardFinish", parameters);
        }
    });
}

}  // namespace gemfall
