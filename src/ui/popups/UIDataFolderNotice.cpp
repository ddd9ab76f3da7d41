/*
 * Waits frame by frame until the game manager exists and reports itself loaded, then opens one
 * OK-only notice and logs it; if no pop-up manager is found at that moment, neither happens and
 * there is no second try.
 */
#include "ui/popups/UIDataFolderNotice.h"

#include "core/GameManager.h"
#include "data/WordID.h"
#include "platform/Log.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall {

void UIDataFolderNotice::Start() {
    StartRoutine(TellWhenLoaded());
}

Routine UIDataFolderNotice::TellWhenLoaded() {
    // The words and the pop-ups come with the lobby.
    while (!GameManager::IsInstance() || !GameManager::instance()->isLoaded()) {
        co_await NextFrame();
    }
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_Notice(UIPopupOKStype::OKOnly, WordID::DataFolderUnusable, nullptr);
        Log::Warning("The player is told that this run's progress will not be saved");
    }
}

}  // namespace gemfall
