#include "ui/popups/UIPopup.h"

#include <utility>

#include "audio/SoundManager.h"
#include "commerce/AdManager.h"
#include "ui/UIManager.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall {

void UIPopup::PlayClickSound() {
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayButtonClick();
    }
}

void UIPopup::ShowLoadingOverlay(bool show) {
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->ShowLoadingUI(show);
    }
}

UIGlobal* UIPopup::GlobalBar() {
    return UIManager::IsInstance() ? UIManager::instance()->GetGlobalUI() : nullptr;
}

void UIPopup::WatchRewardedAd(std::function<void(int)> answer) {
    if (AdManager* ads = AdManager::instance()) {
        ads->ShowRewardVideo(AdsType::gameReward, std::move(answer));
    } else {
        answer(0);
    }
}

void UIPopup::OnClosePopup() {
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->ClosePopup(*this);
    }
}

}  // namespace gemfall
