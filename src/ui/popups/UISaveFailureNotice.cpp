#include "ui/popups/UISaveFailureNotice.h"

#include "data/WordID.h"
#include "platform/Prefs.h"
#include "ui/UIManager.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall {

void UISaveFailureNotice::Update() {
    if (!Prefs::IsFailing()) {
        told_ = false;
        return;
    }
    if (told_ || !UIManager::IsInstance() || !UIManager::instance()->IsLobby()) {
        return;
    }
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_Notice(UIPopupOKStype::OKOnly, WordID::ProgressNotSaved, nullptr);
        told_ = true;
    }
}

}  // namespace gemfall
