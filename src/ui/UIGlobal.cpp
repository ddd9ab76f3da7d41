/*
 * Passes calls on to the gold counter and the level badge, and skips whichever of them is not
 * there.
 */
#include "ui/UIGlobal.h"

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "profile/UserDataManager.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIUserLv.h"

namespace gemfall {

void UIGlobal::OnCloned(const CloneMap& map) {
    // Clone copies the references as they are, so until this remap a clone still refers to the
    // widgets of its source.
    UI_GoldGem = map.Remap(UI_GoldGem);
    LvExp = map.Remap(LvExp);
}

UIGoldGem* UIGlobal::GetGoldGem() const {
    return UI_GoldGem.Get();
}

UIUserLv* UIGlobal::GetLvExp() const {
    return LvExp.Get();
}

void UIGlobal::InitUI() {
    if (UIGoldGem* gold = UI_GoldGem.Get()) {
        const UserDataManager* profile = UserDataManager::Registered();
        // Without a registered profile the counter shows 0.
        gold->SetGold(profile != nullptr ? profile->GetGold() : 0);
    }
}

void UIGlobal::ShowGoldGem(bool show) {
    if (UIGoldGem* gold = UI_GoldGem.Get()) {
        gold->gameObject().SetActive(show);
    }
}

void UIGlobal::ShowLvExp(bool show) {
    if (UIUserLv* level = LvExp.Get()) {
        level->gameObject().SetActive(show);
    }
}

}  // namespace gemfall
