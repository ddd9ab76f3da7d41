#include "ui/popups/UIPopup.h"

#include "audio/SoundManager.h"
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

void UIPopup::OnClosePopup() {
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->ClosePopup(*this);
    }
}

}  // namespace gemfall
