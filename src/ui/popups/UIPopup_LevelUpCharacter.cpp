#include "ui/popups/UIPopup_LevelUpCharacter.h"

#include "ui/UIGlobal.h"
#include "ui/UIManager.h"

namespace gemfall {

namespace {

void ShowGlobalBar(bool show) {
    UIGlobal* bar = UIManager::IsInstance() ? UIManager::instance()->GetGlobalUI() : nullptr;
    if (bar != nullptr) {
        bar->ShowGoldGem(show);
        bar->ShowLvExp(show);
    }
}

}  // namespace

void UIPopup_LevelUpCharacter::Open() {
    ShowGlobalBar(false);
}

void UIPopup_LevelUpCharacter::OnClose() {
    PlayClickSound();
    OnClosePopup();
}

void UIPopup_LevelUpCharacter::ClosePopup() {
    ShowGlobalBar(true);
}

}  // namespace gemfall
