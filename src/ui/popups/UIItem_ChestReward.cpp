/*
 * Deals a reward card, turns it over and grants what it holds. SetInfo resets the card and writes
 * the reward on its face; OnSelect merely sends the card's index over the message bus, and Select,
 * called from outside, does the turning and the paying out. Fighter cards enter the profile at
 * once and are then counted up on screen by the Attach routine, which draws through ShowCards.
 * Which side is up is kept in no field of its own: the active states of selectEnable and
 * selectComplete tell it.
 */
#include "ui/popups/UIItem_ChestReward.h"

#include <algorithm>
#include <glm/vec3.hpp>
#include <string>

#include "audio/SoundManager.h"
#include "core/UIMessageProcess.h"
#include "data/TableManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIGoodsList.h"
#include "ui/widgets/ElementSteps.h"
#include "ui/widgets/TweenCurveScale.h"

namespace gemfall {

using namespace ElementSteps;

namespace {

// The cards the fighter needs for its next level; none at the top level.
const TableCharacterAbilityInfo* NextLevel(const UserCharacterInfo& owned) {
    return TableManager::instance().GetCharacterAbilityInfo(owned.characterNo, owned.lv + 1);
}

// The gauge's fill in percent, capped at full: 15 cards of 20 give 75, and 30 of 20 give 100.
float Share(int cards, int need) {
    // A level that needs no cards is as good as full.
    if (need <= 0) {
        return 100.0f;
    }
    return std::min(static_cast<float>(cards) / static_cast<float>(need) * 100.0f, 100.0f);
}

}  // namespace

void UIItem_ChestReward::OnCloned(const CloneMap& map) {
    selectComplete = map.Remap(selectComplete);
    selectEnable = map.Remap(selectEnable);
    Character = map.Remap(Character);
    CharacterIcon = map.Remap(CharacterIcon);
    CharacterAmount = map.Remap(CharacterAmount);
    CharacterLvup = map.Remap(CharacterLvup);
    CharacterCardAmount = map.Remap(CharacterCardAmount);
    CharacterUpgradeEnable = map.Remap(CharacterUpgradeEnable);
    Gold = map.Remap(Gold);
    GoldGoods = map.Remap(GoldGoods);
    GoldAmount = map.Remap(GoldAmount);
    flip = map.Remap(flip);
    createGoods = map.Remap(createGoods);
}

void UIItem_ChestReward::SetInfo(int index, const FindChestInfo& info) {
    // A count-up left from the last deal would go on writing its numbers over the new reward's.
    addAmountCo.Stop();
    // A card put away while it turned is dealt whole.
    if (TweenCurveScale* turn = flip.Get()) {
        turn->Stop(false);
    }
    transform().SetLocalScale(glm::vec3(1.0f));
    itemIndex = index;
    chestInfo = info;
    SetShown(selectComplete, false);
    SetShown(selectEnable, true);
    if (info.ItemType == RewardItemType::gold) {
        SetShown(Character, false);
        SetShown(Gold, true);
        // The pool gives the frame's previous picture back itself.
        UIGoodsList* pictures = UIGoodsList::instance();
        if (GameObject* frame = GoldGoods.Get(); frame != nullptr && pictures != nullptr) {
            createGoods =
                ObjectRef<GameObject>(pictures->SetGoodsItem(frame->transform(), info.goods));
        }
        Write(GoldAmount, std::to_string(info.Amount));
    } else if (info.ItemType == RewardItemType::character) {
        SetShown(Character, true);
        SetShown(Gold, false);
        const TableCharacterInfo* fighter = TableManager::instance().GetCharacterInfo(info.Item);
        if (Image* icon = CharacterIcon.Get()) {
            std::shared_ptr<Sprite> picture =
                fighter != nullptr && pictureSource ? pictureSource(fighter->UI) : nullptr;
            // Without a picture the sprite is emptied, so that a card dealt again does not keep
            // the former fighter's face.
            icon->sprite = picture ? *picture : Sprite{};
        }
        Write(CharacterAmount, std::to_string(info.Amount));
        const UserDataManager* profile = UserDataManager::Registered();
        const UserCharacterInfo* owned =
            profile != nullptr ? profile->GetCharacterInfo(info.Item) : nullptr;
        // ShowCards finds the fighter through chestInfo.Item, so chestInfo has to be set before
        // this call.
        ShowCards(owned != nullptr ? owned->amount : 0);
    }
}

// Takes the number to show from the caller and not from the profile, because during the count-up
// the profile already holds the full sum. The level, and with it the need, does come from the
// profile.
void UIItem_ChestReward::ShowCards(int cards) {
    const UserDataManager* profile = UserDataManager::Registered();
    const UserCharacterInfo* owned =
        profile != nullptr ? profile->GetCharacterInfo(chestInfo.Item) : nullptr;
    const TableCharacterAbilityInfo* next = owned != nullptr ? NextLevel(*owned) : nullptr;
    Slider* gauge = CharacterLvup.Get();
    if (next != nullptr) {
        const int need = next->upgradeNeedAmount;
        if (gauge != nullptr) {
            gauge->SetValueWithoutNotify(Share(cards, need));
        }
        Write(CharacterCardAmount, std::to_string(cards) + "/" + std::to_string(need));
        SetShown(CharacterUpgradeEnable, cards >= need);
    } else {
        if (gauge != nullptr) {
            gauge->SetValueWithoutNotify(100.0f);
        }
        Write(CharacterCardAmount, std::to_string(cards) + "/MAX");
        SetShown(CharacterUpgradeEnable, false);
    }
}

// A press counts while the card's back is showing, so a card already picked or turned over ignores
// it.
void UIItem_ChestReward::OnSelect() {
    if (!IsActive(selectEnable)) {
        return;
    }
    if (UIMessageProcess* bus = UIMessageProcess::instance()) {
        bus->ProcessMessage({UIMessageDefine::SelectChesetItem, itemIndex});
    }
}

bool UIItem_ChestReward::IsSelected() const {
    return IsActive(selectComplete);
}

// Hiding the back first also makes OnSelect ignore further presses. The method itself does not
// check whether the card was picked before: the caller must call it once per deal, as each call
// grants the reward again.
void UIItem_ChestReward::Select() {
    SetShown(selectEnable, false);
    SetShown(selectComplete, true);
    Flip();
    UserDataManager* profile = UserDataManager::Registered();
    if (profile == nullptr) {
        return;
    }
    if (chestInfo.ItemType == RewardItemType::character) {
        // Read before the grant, because the count-up starts from the old number: 20 cards owned
        // and 30 won run from 20 to 50.
        const UserCharacterInfo* owned = profile->GetCharacterInfo(chestInfo.Item);
        const int before = owned != nullptr ? owned->amount : 0;
        // Granted at once: the count-up only shows it.
        profile->AddCharacterCardAmount(chestInfo.Item, chestInfo.Amount);
        addAmountCo.Stop();
        addAmountCo = StartRoutine(Attach(before, chestInfo.Amount));
        if (UIMessageProcess* bus = UIMessageProcess::instance()) {
            bus->ProcessMessage({UIMessageDefine::UpgradeCharacterState});
        }
    } else if (chestInfo.ItemType == RewardItemType::gold) {
        profile->AddGold(chestInfo.Amount);
        const UIGlobal* global =
            UIManager::IsInstance() ? UIManager::instance()->GetGlobalUI() : nullptr;
        if (UIGoldGem* gold = global != nullptr ? global->GetGoldGem() : nullptr) {
            gold->RefreshGold(chestInfo.Amount);
        }
    }
}

// Counts up in steps of 1, 5 or 10 cards, a tenth of a second apart or faster, so that big rewards
// take about three seconds. 30 cards make 6 steps of 5 at 0.1 s, since 3 / 6 is above the cap; 500
// cards make 50 steps of 10 at 0.06 s. The inner max keeps the division from meeting zero when
// there is nothing to add.
Routine UIItem_ChestReward::Attach(int prevAmount, int addAmount) {
    const int step = addAmount > 50 ? 10 : addAmount > 10 ? 5 : 1;
    const float tick = std::min(3.0f / static_cast<float>(std::max(addAmount / step, 1)), 0.1f);
    int added = 0;
    float waited = 0.0f;
    while (added < addAmount) {
        co_await WaitSeconds(1.0f / 60.0f);
        waited += Time::deltaTime();
        // One wait may cover several ticks, and this loop catches up: with a tick of 0.06 s, 0.13
        // s waited gives two steps and carries 0.01 s over.
        while (waited > tick && added < addAmount) {
            waited -= tick;
            // The last step is cut to fit: 12 cards in steps of 5 go 5, 10, 12.
            added = std::min(added + step, addAmount);
            ShowCards(prevAmount + added);
            if (addCardClip && SoundManager::IsInstance()) {
                SoundManager::instance()->PlayEffectSound(addCardClip, 0);
            }
        }
    }
}

// Asking for the side that already shows does nothing, so the turn plays on a real change.
// selectComplete stays hidden here, which is why a card turned over this way still does not count
// as selected.
void UIItem_ChestReward::ShowSelect(bool enable) {
    if (IsSelected()) {
        return;
    }
    if (IsActive(selectEnable) != enable) {
        SetShown(selectEnable, enable);
        Flip();
    }
}

void UIItem_ChestReward::Flip() {
    if (TweenCurveScale* turn = flip.Get()) {
        turn->Play(true);
    }
}

}  // namespace gemfall
