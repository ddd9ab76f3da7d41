/*
 * Gives pop-ups their shared helpers for sound, loading overlay, global bar, advertisements,
 * closing and the fighter's picture. The helpers that need a manager look it up on each call and,
 * when there is none, do nothing or hand back null or 0, so a pop-up needs no check before calling
 * them.
 */
#include "ui/popups/UIPopup.h"

#include <utility>

#include "audio/SoundManager.h"
#include "commerce/AdManager.h"
#include "data/TableRecords.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "ui/UIManager.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/widgets/UIModelView.h"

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
        // Here the answer runs before WatchRewardedAd returns, so a caller must have everything
        // the answer relies on ready beforehand.
        answer(0);
    }
}

void UIPopup::OnClosePopup() {
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->ClosePopup(*this);
    }
}

void UIPopup::ShowFighter(Image& picture, const TableCharacterInfo& fighter,
                          const std::function<Sprite(const std::string&)>& portrait) {
    UIModelView* view = picture.gameObject().GetComponent<UIModelView>();
    // When the model view takes the fighter, the picture's sprite is left as it was; the portrait
    // is the fallback.
    if (view != nullptr && view->ShowCharacter(fighter.No)) {
        return;
    }
    if (portrait) {
        picture.sprite = portrait(fighter.UI);
    }
}

}  // namespace gemfall
