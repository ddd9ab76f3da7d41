#include "ui/popups/UIPopup.h"

#include "ui/UIManager.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall {

void UIPopup::OnClosePopup() {
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->ClosePopup(*this);
    }
}

}  // namespace gemfall
