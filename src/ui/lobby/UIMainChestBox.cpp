#include "ui/lobby/UIMainChestBox.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "data/TableManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/lobby/UIGoodsList.h"
#include "ui/lobby/UIMain.h"

namespace gemfall {

void UIMainChestBox::OnCloned(const CloneMap& map) {
    goods = map.Remap(goods);
    gemFill = map.Remap(gemFill);
    gemAmount = map.Remap(gemAmount);
    remainTime = map.Remap(remainTime);
    openText = map.Remap(openText);
    guide = map.Remap(guide);
    guideText = map.Remap(guideText);
    keyIcon = map.Remap(keyIcon);
    createGoods = map.Remap(createGoods);
}

void UIMainChestBox::SetInfo(int amount) {
    if (GameObject* prompt = openText.Get()) {
        prompt->SetActive(false);
    }
    openEnable = false;
    waitNextOpen = false;
    UIGoodsList* pictures = UIGoodsList::instance();
    if (GameObject* shown = createGoods.Get(); shown != nullptr && pictures != nullptr) {
        pictures->ReturnGoodsItem(*shown);
    }
    createGoods = {};
    const int step =
        UserDataManager::CheckInstance() ? UserDataManager::instance()->GetChestStep() : 0;
    if (const TableChestInfo* chest = TableManager::instance().GetChestInfo(step)) {
        if (GameObject* frame = goods.Get(); frame != nullptr && pictures != nullptr) {
            createGoods =
                ObjectRef<GameObject>(pictures->SetGoodsItem(frame->transform(), chest->goods));
            frame->SetActive(true);
        }
        needKey = chest->needKey;
        if (Slider* gauge = gemFill.Get()) {
            const float share =
                needKey > 0 ? static_cast<float>(amount) / static_cast<float>(needKey) : 1.0f;
            gauge->SetValueWithoutNotify(std::min(share * 100.0f, 100.0f));
        }
        if (Text* text = gemAmount.Get()) {
            text->SetText(std::to_string(amount) + "/" + std::to_string(needKey));
        }
        if (Text* text = remainTime.Get()) {
            text->SetText("");
        }
        openEnable = amount >= needKey;
    }
    if (GameObject* hint = guide.Get()) {
        hint->SetActive(false);
    }
}

void UIMainChestBox::OnOpenBox() {
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayButtonClick();
    }
    UIMain::ShowComingSoon();
}

}  // namespace gemfall
