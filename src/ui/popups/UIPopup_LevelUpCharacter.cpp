/*
 * Hides the gold counter and the badge on Open and shows them again in ClosePopup; without a
 * global bar both steps do nothing.
 */
#include "ui/popups/UIPopup_LevelUpCharacter.h"

#include "ui/UIGlobal.h"

namespace gemfall {

void UIPopup_LevelUpCharacter::Open() {
    ShowGlobalBar(false);
}

void UIPopup_LevelUpCharacter::ShowGlobalBar(bool show) {
    if (UIGlobal* bar = GlobalBar()) {
        bar->ShowGoldGem(show);
        bar->ShowLvExp(show);
    }
}

void UIPopup_LevelUpCharacter::OnClose() {
    PlayClickSound();
    OnClosePopup();
}

void UIPopup_LevelUpCharacter::ClosePopup() {
    ShowGlobalBar(true);
}

}  // namespace gemfall
