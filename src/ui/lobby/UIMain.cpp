#include "ui/lobby/UIMain.h"

#include "controls/PlayController.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall {

void UIMain::SetMain() {
    if (PlayController* controls = PlayController::Find()) {
        controls->SetEnable(false);
    }
}
void UIMain::SetLobbyCharacter() {}
void UIMain::ShowLobbyCharacter(bool show) {
    (void)show;
}
void UIMain::ShowLobbyStage(bool show) {
    (void)show;
}
void UIMain::ShowChestBox(bool show) {
    (void)show;
}
void UIMain::ProcessMessage(const UIMessage& message) {
    (void)message;
}

void UIMain::OnSelectStage() {
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_SelectStage();
    }
}

}  // namespace gemfall
