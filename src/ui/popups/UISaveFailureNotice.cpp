/*
 * Checks on every update whether the settings store is failing or the data folder was reported
 * unusable, and opens one notice per failure once the lobby is up.
 */
#include "ui/popups/UISaveFailureNotice.h"

#include "data/WordID.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "ui/UIManager.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall {

void UISaveFailureNotice::Update() {
    if (!Prefs::IsFailing() && !folderUnusable_) {
        told_ = false;
        return;
    }
    if (told_ || !UIManager::IsInstance() || !UIManager::instance()->IsLobby()) {
        return;
    }
    // told_ is set only after the notice has opened, so without a popup manager the next update
    // tries again.
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        const int word = folderUnusable_ ? WordID::DataFolderUnusable : WordID::ProgressNotSaved;
        popups->OpenPopup_Notice(UIPopupOKStype::OKOnly, word, nullptr);
        Log::Warning("The player is told that progress is not being saved");
        // With this cleared, told_ resets on the next update unless the store itself is failing.
        folderUnusable_ = false;
        told_ = true;
    }
}

}  // namespace gemfall
