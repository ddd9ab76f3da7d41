/*
 * Lists the fighters as slots and shows the chosen one's figures, with buttons to unlock, upgrade
 * or pick it. InitList has to fill the list before Open, which resets the panels, lays out the
 * slots and selects one; later choices arrive through ProcessMessage and end in the same
 * SelectCharacter. With popupType 0 the pop-up is the collection, where fighters are bought and
 * upgraded; above 0 it serves for picking one. itemList keeps slot-index order for look-ups, while
 * itemListSort holds the same slots in display order. Purchases go to the profile first, and the
 * panels are then redrawn from it.
 */
#include "ui/popups/UIPopupCharacterSelect.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "audio/SoundManager.h"
#include "core/UIMessageProcess.h"
#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "online/SocialInit.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIMain.h"
#include "ui/lobby/UISparkBurst.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIScrollItem_Character.h"
#include "ui/widgets/ElementSteps.h"

namespace gemfall {

using namespace ElementSteps;

namespace {

UserDataManager* CollectionProfile() {
    return UserDataManager::CheckInstance() ? UserDataManager::instance() : nullptr;
}

UIMain* CollectionLobby() {
    return UIManager::IsInstance() ? UIManager::instance()->GetMainUI() : nullptr;
}

// A figure on its way from one level's value to the next's, in whole units
// (never past the new value).
std::string Rising(float from, float to, float t) {
    // The cast drops the fraction: halfway from 100 to 121.6 is 110.8 and shows as 110.
    return std::to_string(static_cast<int>(from + (to - from) * t));
}

// A real number in its shortest decimal form (21.6, 100).
std::string Figure(float value) {
    // Room enough for any float in shortest form. to_chars writes no terminator, so the string is
    // built from the end pointer it returns.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

std::string WordText(int word) {
    const LanguageInfo* found =
        TableManager::instance().GetLanguageWord(word, LocalizeManager::GetLanguageType());
    return found != nullptr ? found->Text : std::string("no data");
}

void LogCharacterEvent(const char* name, int characterNo) {
    if (SocialInit* social = SocialInit::instance()) {
        social->LogEvent(name, {{"CharacterNo", std::to_string(characterNo)}});
    }
}

}  // namespace

void UIPopupCharacterSelect::OnCloned(const CloneMap& map) {
    // The list holds the members' addresses, so each reference is rewritten in place. A reference
    // added to the class has to be added here or below too, or a clone would go on using the
    // original's element.
    for (ObjectRef<GameObject>* ref :
         {&contentsParent, &item, &buttonBuy, &buttonBuyDisable, &buttonSelect, &buttonClose,
          &characterPos, &buttonUpgrade, &buttonUpgradeDisable, &buttonUpgradeMax, &UpgradeInfo,
          &CurrentInfo, &UnlockInfo, &buttonBuyAds, &LvUpEffect, &PlaySelectCharacter}) {
        *ref = map.Remap(*ref);
    }
    for (ObjectRef<Text>* ref :
         {&buttonBuyText, &buttonBuyDisableText, &characterName, &upgradePrice,
          &upgradePriceDisable, &upgradeCards, &currentLv, &currentDamage, &currentHP, &nextLv,
          &nextDamage, &nextHP, &currentLv2, &currentDamage2, &currentHP2, &UnlockLoginDesc,
          &unlockProgress, &buyAdsCount}) {
        *ref = map.Remap(*ref);
    }
    characterPicture = map.Remap(characterPicture);
    scrollList = map.Remap(scrollList);
    lvUpFlash = map.Remap(lvUpFlash);
    lvUpSparks = map.Remap(lvUpSparks);
    // Both lists are remapped, so that a clone made after InitList works on its own slots in both
    // orders.
    for (auto* list : {&itemList, &itemListSort}) {
        for (ObjectRef<UIScrollItem_Character>& slot : *list) {
            slot = map.Remap(slot);
        }
    }
    selectItem = map.Remap(selectItem);
}

void UIPopupCharacterSelect::Awake() {
    if (UIMessageProcess* bus = UIMessageProcess::instance()) {
        bus->AddListener(OnMessage::Bind<&UIPopupCharacterSelect::ProcessMessage>(*this));
        listening_ = true;
    }
}

void UIPopupCharacterSelect::OnDestroy() {
    // The bus may be gone before the pop-up is, hence the check. The binding has to match the one
    // given in Awake for the listener to be found.
    if (listening_ && UIMessageProcess::CheckInstance()) {
        UIMessageProcess::instance()->RemoveListener(
            OnMessage::Bind<&UIPopupCharacterSelect::ProcessMessage>(*this));
    }
}

// Builds the slots once. `init` is set after the template and the parent have been found, so a
// call that comes too early changes nothing and can be repeated.
void UIPopupCharacterSelect::InitList() {
    const GameObject* original = item.Get();
    GameObject* parent = contentsParent.Get();
    if (init || original == nullptr || parent == nullptr) {
        return;
    }
    init = true;
    itemList.clear();
    itemListSort.clear();
    int index = 0;
    for (const auto& [no, fighter] : TableManager::instance().CharacterList) {
        (void)no;
        GameObject& copy = Object::Instantiate(*original, &parent->transform());
        copy.transform().SetLocalPosition(glm::vec3(0.0f));
        copy.transform().SetLocalScale(glm::vec3(1.0f));
        auto* slot = copy.GetComponent<UIScrollItem_Character>();
        if (slot == nullptr) {
            Object::Destroy(copy);
            continue;
        }
        // The index advances just for copies that have a slot, so it equals the slot's position in
        // itemList. SelectCharacter and UnlockCharacter look slots up by that position, which is
        // why itemList must never be sorted.
        slot->InitItem(index++, fighter);
        copy.SetActive(true);
        itemList.emplace_back(slot);
        itemListSort.emplace_back(slot);
    }
}

// `type` 0 opens the collection, other types the choice of a fighter, and 2 also takes the close
// button away. A `selectCharacterNo` of 0 or less leaves the first selection to the rules further
// down.
void UIPopupCharacterSelect::Open(int type, int selectCharacterNo) {
    popupType = type;
    for (const ObjectRef<GameObject>* hidden :
         {&buttonBuy, &buttonSelect, &buttonBuyDisable, &buttonUpgrade, &buttonUpgradeDisable,
          &buttonUpgradeMax, &UpgradeInfo, &CurrentInfo, &UnlockInfo, &buttonBuyAds, &LvUpEffect,
          &PlaySelectCharacter}) {
        SetShown(*hidden, false);
    }
    // A level-up still running would write the former fighter's figures over the new ones.
    // LvUpEffect was hidden just above, so OnUpgrade accepts presses again although the routine
    // never reached its end.
    upgradeCo_.Stop();
    selectItem.Reset();
    // The slots are refreshed before the ordering and the first selection below read their state.
    for (const ObjectRef<UIScrollItem_Character>& slot : itemList) {
        if (UIScrollItem_Character* shown = slot.Get()) {
            shown->RefreshItem(type);
        }
    }
    SetShown(buttonClose, true);
    const auto number = [](const ObjectRef<UIScrollItem_Character>& slot) {
        const UIScrollItem_Character* shown = slot.Get();
        return shown != nullptr ? shown->info.No : 0;
    };
    const auto selectable = [](const ObjectRef<UIScrollItem_Character>& slot) {
        const UIScrollItem_Character* shown = slot.Get();
        return shown != nullptr && shown->isSelectable;
    };
    if (type == 0) {
        std::sort(itemListSort.begin(), itemListSort.end(),
                  [&](const auto& a, const auto& b) { return number(a) < number(b); });
    } else {
        // Selectable fighters move to the front, and both groups keep the order they already had
        // in the list.
        std::stable_partition(itemListSort.begin(), itemListSort.end(), selectable);
        SetShown(PlaySelectCharacter, true);
        SetShown(buttonClose, type != 2);
    }
    // Display order: drawing order and the grid, left to right and top to
    // bottom, rows centred.
    const int columns = std::max(1, gridColumns);
    const int count = static_cast<int>(itemListSort.size());
    // Rounds up: 10 fighters in 4 columns give (10 + 3) / 4 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    if (GameObject* parent = contentsParent.Get()) {
        if (auto* grid = parent->GetComponent<RectTransform>()) {
            grid->sizeDelta.y = static_cast<float>(rows) * gridSpacing.y;
        }
    }
    for (int i = 0; i < count; ++i) {
        UIScrollItem_Character* slot = itemListSort[static_cast<std::size_t>(i)].Get();
        if (slot == nullptr) {
            continue;
        }
        slot->transform().SetSiblingIndex(i);
        const int column = i % columns;
        const int row = i / columns;
        // The last row may be shorter and is centred by its own length. With 10 fighters in 4
        // columns it holds 2, placed at -0.5 and +0.5 of the column spacing, while the three rows
        // stand at +1, 0 and -1 of the row spacing.
        const int inRow = std::min(columns, count - row * columns);
        if (auto* rect = slot->gameObject().GetComponent<RectTransform>()) {
            rect->anchoredPosition = {
                (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * gridSpacing.x,
                (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * gridSpacing.y};
        }
    }
    // The lobby's collection opens on the fighter the player plays.
    const UserDataManager* profile = CollectionProfile();
    // The current fighter is taken when the profile really has it. Otherwise the number stays at 0
    // or less, and the loop below picks the first selectable slot in display order.
    if (selectCharacterNo <= 0 && type == 0 && profile != nullptr &&
        profile->GetCharacterInfo(profile->GetCurrentCharacterNo()) != nullptr) {
        selectCharacterNo = profile->GetCurrentCharacterNo();
    }
    for (const ObjectRef<UIScrollItem_Character>& slot : itemListSort) {
        const UIScrollItem_Character* shown = slot.Get();
        if (shown != nullptr &&
            (selectCharacterNo <= 0 ? shown->isSelectable : shown->info.No == selectCharacterNo)) {
            // State 0 stands for an owned fighter and 1 for one still to be unlocked. The loop
            // stops at the first match; if no slot matches, nothing is selected and the panels
            // stay hidden.
            SelectCharacter(shown->slotIndex, shown->isMine ? 0 : 1);
            break;
        }
    }
    // The list starts at its top.
    if (ScrollRect* scroll = scrollList.Get()) {
        if (RectTransform* grid = scroll->content.Get()) {
            grid->anchoredPosition.y = 0.0f;
        }
        // A list still gliding from an earlier drag would move off its top again.
        scroll->StopMovement();
    }
    // Gold is spent in the collection alone, so its counter is hidden for the other types.
    // ClosePopup brings back the counter, the level display and the chest box.
    ShowGold(type == 0);
    if (UIGlobal* global = GlobalBar()) {
        global->ShowLvExp(false);
    }
    // The fighter stands on the pop-up's own stand: the lobby's goes.
    if (UIMain* lobby = CollectionLobby()) {
        lobby->ShowChestBox(false);
        lobby->ShowLobbyCharacter(false);
    }
}

// The pop-up stays on the bus while it is hidden, so a choice sent then has to be dropped here.
// param1 is the slot's index in itemList and param2 the state SelectCharacter expects.
void UIPopupCharacterSelect::ProcessMessage(const UIMessage& message) {
    if (message.messageID != UIMessageDefine::SelectCharacter ||
        !gameObject().activeInHierarchy()) {
        return;
    }
    SelectCharacter(message.param1, message.param2);
}

void UIPopupCharacterSelect::ShowGold(bool show) {
    if (UIGlobal* global = GlobalBar()) {
        if (UIGoldGem* gold = global->GetGoldGem()) {
            gold->Show(false, show);
        }
    }
}

void UIPopupCharacterSelect::RefreshGold(int addAmount) {
    if (UIGlobal* global = GlobalBar()) {
        if (UIGoldGem* gold = global->GetGoldGem()) {
            gold->RefreshGold(addAmount);
        }
    }
}

UIScrollItem_Character* UIPopupCharacterSelect::Selected() const {
    return selectItem.Get();
}

// Marks one slot and shows the panels that fit it. `selectIndex` is a position in itemList, not in
// the display order. `state` matters in two ways: 0 refreshes all slots, and in the collection 1
// leads to the price panels while other values lead to the upgrade panels.
void UIPopupCharacterSelect::SelectCharacter(int selectIndex, int state) {
    if (UIScrollItem_Character* previous = Selected();
        previous != nullptr && previous->slotIndex != selectIndex) {
        previous->ShowSelect(false);
    }
    if (selectIndex < 0 || selectIndex >= static_cast<int>(itemList.size())) {
        return;
    }
    UIScrollItem_Character* slot = itemList[static_cast<std::size_t>(selectIndex)].Get();
    if (slot == nullptr) {
        return;
    }
    // A new current fighter: every slot's mark follows.
    if (state == 0) {
        // This comes before ShowSelect: as in the other methods here, a slot is refreshed first
        // and marked as selected afterwards.
        for (const ObjectRef<UIScrollItem_Character>& other : itemList) {
            if (UIScrollItem_Character* shown = other.Get()) {
                shown->RefreshItem(popupType);
            }
        }
    }
    selectItem = slot;
    slot->ShowSelect(true);
    const int no = slot->info.No;
    // When a fighter is being picked, nothing about prices or upgrades is shown. The select button
    // follows the slot's isSelectable, and figures appear just for a fighter the player owns.
    if (popupType > 0) {
        SetShown(buttonSelect, slot->isSelectable);
        for (const ObjectRef<GameObject>* hidden :
             {&buttonUpgrade, &buttonUpgradeDisable, &buttonUpgradeMax, &UpgradeInfo, &UnlockInfo,
              &buttonBuyAds}) {
            SetShown(*hidden, false);
        }
        SetCharacterCurrentInfo(no, false);
    } else {
        // SetCharacterPriceInfo shows what applies but does not hide the rest. Without this, going
        // from a fighter paid in advertisements to one paid in gold would leave the advertisement
        // button standing.
        for (const ObjectRef<GameObject>* hidden :
             {&buttonBuy, &buttonBuyDisable, &UnlockInfo, &buttonBuyAds}) {
            SetShown(*hidden, false);
        }
        if (state == 1) {
            SetCharacterPriceInfo(no);
            for (const ObjectRef<GameObject>* hidden :
                 {&buttonUpgrade, &buttonUpgradeDisable, &buttonUpgradeMax, &UpgradeInfo}) {
                SetShown(*hidden, false);
            }
            // The fighter is not owned yet, so `true` asks for its figures at level 1.
            SetCharacterCurrentInfo(no, true);
        } else {
            SetShown(CurrentInfo, false);
            SetCharacterUpgradeInfo(no);
        }
    }
    SetCharacter(no);
}

// Shows how a fighter not yet owned can be had. isDefault 1 means it comes at a player level,
// whatever its PriceType says; otherwise PriceType decides, and an unlisted type shows nothing.
// The caller must have hidden these panels before.
void UIPopupCharacterSelect::SetCharacterPriceInfo(int no) {
    const TableCharacterInfo* fighter = TableManager::instance().GetCharacterInfo(no);
    const UserDataManager* profile = CollectionProfile();
    if (fighter == nullptr || profile == nullptr) {
        return;
    }
    const std::string desc = WordText(fighter->PriceDesc);
    if (fighter->isDefault == 1) {
        SetShown(UnlockInfo, true);
        Write(UnlockLoginDesc, desc + std::to_string(fighter->UnlockLv));
        // Progress stops at the goal: with an unlock level of 10, grade 12 still reads "10/10".
        Write(unlockProgress, std::to_string(std::min(profile->GetGrade(), fighter->UnlockLv)) +
                                  "/" + std::to_string(fighter->UnlockLv));
        return;
    }
    switch (fighter->PriceType) {
        case ItemPriceType::showAds:
            SetShown(UnlockInfo, true);
            SetShown(buttonBuyAds, true);
            Write(UnlockLoginDesc, desc);
            // The login and level cases write to this same text, so it is emptied or their last
            // progress would remain; the advertisement count has a text of its own.
            Write(unlockProgress, "");
            Write(buyAdsCount, std::to_string(profile->GetCharacterShowAdsCount(no)) + "/" +
                                   std::to_string(fighter->Price));
            break;
        case ItemPriceType::dayLogin: {
            // Days left, never below none: the fighter joins on the day the
            // count reaches its price.
            const int left = std::max(fighter->Price - profile->GetLoginDay(), 0);
            SetShown(UnlockInfo, true);
            Write(UnlockLoginDesc, desc + std::to_string(left));
            // With a price of 7, login day 3 reads "3/7" with 4 days left, and day 9 reads "7/7"
            // with 0 left.
            Write(unlockProgress, std::to_string(std::min(profile->GetLoginDay(), fighter->Price)) +
                                      "/" + std::to_string(fighter->Price));
            break;
        }
        case ItemPriceType::gold: {
            const std::string price = std::to_string(fighter->Price);
            // Both buttons get the price, since one of the two is shown in either case. Gold equal
            // to the price is enough to buy.
            Write(buttonBuyText, price);
            Write(buttonBuyDisableText, price);
            const bool shortOfGold = profile->GetGold() < fighter->Price;
            SetShown(buttonBuyDisable, shortOfGold);
            SetShown(buttonBuy, !shortOfGold);
            break;
        }
        default:
            break;
    }
}

// `showInfo` decides about a fighter the player does not own: true shows it at level 1, false
// hides the panel. An owned fighter is shown at its own level either way.
void UIPopupCharacterSelect::SetCharacterCurrentInfo(int no, bool showInfo) {
    const UserDataManager* profile = CollectionProfile();
    const UserCharacterInfo* owned = profile != nullptr ? profile->GetCharacterInfo(no) : nullptr;
    int level = 1;
    if (owned != nullptr) {
        level = owned->lv;
    } else if (!showInfo) {
        SetShown(CurrentInfo, false);
        return;
    }
    const TableCharacterAbilityInfo* ability =
        TableManager::instance().GetCharacterAbilityInfo(no, level);
    SetShown(CurrentInfo, true);
    Write(currentLv2, std::to_string(level));
    // If the table has no row for this level, the texts are emptied, so they do not keep another
    // fighter's figures.
    Write(currentHP2, ability != nullptr ? Figure(ability->hp) : std::string());
    Write(currentDamage2, ability != nullptr ? Figure(ability->damage) : std::string());
}

// Redraws the upgrade panel from the profile: on selection, after a purchase or unlock, and when
// the level-up animation ends. For a fighter the profile does not hold it changes nothing, so a
// purchase has to reach the profile before this is called.
void UIPopupCharacterSelect::SetCharacterUpgradeInfo(int no) {
    const UserDataManager* profile = CollectionProfile();
    const UserCharacterInfo* owned = profile != nullptr ? profile->GetCharacterInfo(no) : nullptr;
    if (owned == nullptr) {
        return;
    }
    const TableManager& tables = TableManager::instance();
    const TableCharacterAbilityInfo* now = tables.GetCharacterAbilityInfo(no, owned->lv);
    const TableCharacterAbilityInfo* next = tables.GetCharacterAbilityInfo(no, owned->lv + 1);
    // No row for the next level means the top level is reached: the two-column comparison gives
    // way to the plain figures and the "max" button.
    if (next == nullptr) {
        for (const ObjectRef<GameObject>* hidden :
             {&buttonUpgrade, &buttonUpgradeDisable, &UpgradeInfo, &UnlockInfo, &buttonBuyAds}) {
            SetShown(*hidden, false);
        }
        SetShown(buttonUpgradeMax, true);
        SetCharacterCurrentInfo(no, true);
        return;
    }
    Write(currentLv, std::to_string(owned->lv));
    Write(currentHP, now != nullptr ? Figure(now->hp) : std::string());
    Write(currentDamage, now != nullptr ? Figure(now->damage) : std::string());
    Write(nextLv, std::to_string(owned->lv + 1));
    Write(nextHP, Figure(next->hp));
    Write(nextDamage, Figure(next->damage));
    Write(upgradePrice, std::to_string(next->Price));
    Write(upgradePriceDisable, std::to_string(next->Price));
    Write(upgradeCards,
          std::to_string(owned->amount) + "/" + std::to_string(next->upgradeNeedAmount));
    SetShown(UpgradeInfo, true);
    // Gold and cards must both suffice, and exact amounts do: with a need of 20 cards, 20 are
    // enough, while 19 show the disabled button however much gold there is.
    const bool paid = profile->GetGold() >= next->Price && owned->amount >= next->upgradeNeedAmount;
    SetShown(buttonUpgradeDisable, !paid);
    SetShown(buttonUpgrade, paid);
    SetShown(buttonUpgradeMax, false);
}

void UIPopupCharacterSelect::SetCharacter(int no) {
    const TableCharacterInfo* fighter = TableManager::instance().GetCharacterInfo(no);
    if (fighter == nullptr) {
        return;
    }
    Write(characterName, fighter->Name);
    if (Image* picture = characterPicture.Get()) {
        ShowFighter(*picture, *fighter, pictureSource);
    }
}

// Unlocks a fighter without taking gold; OnAdvertisement calls it when enough advertisements have
// been watched. An index outside itemList, an emptied slot or a missing profile ends it before
// anything changes.
void UIPopupCharacterSelect::UnlockCharacter(int slotIndex) {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(itemList.size())) {
        return;
    }
    UIScrollItem_Character* slot = itemList[static_cast<std::size_t>(slotIndex)].Get();
    UserDataManager* profile = CollectionProfile();
    if (slot == nullptr || profile == nullptr) {
        return;
    }
    const int no = slot->info.No;
    // The profile comes first: SetCharacterUpgradeInfo below would return early if the fighter
    // were not in it yet.
    profile->AddNewCharacter(no);
    slot->RefreshItem(0);
    // The player may have chosen another slot by now, so the mark goes on just if this slot is
    // still the selected one.
    slot->ShowSelect(selectItem == ObjectRef<UIScrollItem_Character>(slot));
    for (const ObjectRef<GameObject>* hidden :
         {&buttonBuy, &buttonBuyDisable, &buttonBuyAds, &UnlockInfo, &CurrentInfo}) {
        SetShown(*hidden, false);
    }
    SetCharacterUpgradeInfo(no);
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_GetCharacter(no, nullptr);
    }
}

void UIPopupCharacterSelect::OnBuy() {
    PlayClickSound();
    UIScrollItem_Character* slot = Selected();
    UserDataManager* profile = CollectionProfile();
    if (slot == nullptr || profile == nullptr) {
        return;
    }
    const int no = slot->info.No;
    const int price = slot->info.Price;
    // The profile has the last word on the purchase. When it refuses, the method ends before the
    // counter, the slot or the panels are touched.
    if (!profile->BuyCharacter(no)) {
        return;
    }
    // The negative amount tells the counter how much was spent: a price of 500 is passed as -500.
    RefreshGold(-price);
    slot->RefreshItem(0);
    slot->ShowSelect(true);
    for (const ObjectRef<GameObject>* hidden :
         {&buttonBuy, &buttonBuyDisable, &UnlockInfo, &CurrentInfo}) {
        SetShown(*hidden, false);
    }
    SetCharacterUpgradeInfo(no);
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        // The callback captures nothing, so it can run even if this pop-up is gone when the player
        // answers.
        popups->OpenPopup_GetCharacter(no, [](int) { ShowGold(true); });
    }
}

void UIPopupCharacterSelect::OnShowAds() {
    PlayClickSound();
    const UIScrollItem_Character* slot = Selected();
    if (slot == nullptr) {
        return;
    }
    const int no = slot->info.No;
    LogCharacterEvent("Ads_CharacterStart", no);
    // The overlay has to be up before the advertisement is asked for: without an advertising
    // manager the answer comes inside the WatchRewardedAd call, and an overlay shown after it
    // would stay.
    ShowLoadingOverlay(true);
    // The answer may come after the pop-up is destroyed, so it holds a reference it can test
    // instead of `this`. The fighter's number is kept as well, because the selection may change
    // before the answer.
    const ObjectRef<UIPopupCharacterSelect> self(this);
    WatchRewardedAd([self, no](int result) {
        if (UIPopupCharacterSelect* popup = self.Get()) {
            popup->OnAdvertisement(no, result);
        } else {
            ShowLoadingOverlay(false);
        }
    });
}

void UIPopupCharacterSelect::OnAdvertisement(int characterNo, int result) {
    // Lifted before any of the returns below, so that no outcome leaves the overlay over the
    // screen.
    ShowLoadingOverlay(false);
    if (result != 1) {
        return;
    }
    LogCharacterEvent("Ads_CharacterFinish", characterNo);
    UserDataManager* profile = CollectionProfile();
    const TableCharacterInfo* fighter = TableManager::instance().GetCharacterInfo(characterNo);
    if (profile == nullptr || fighter == nullptr) {
        return;
    }
    // True means this view completed the unlock. Otherwise the fighter stays locked and just the
    // count on the button moves on, for example from "1/5" to "2/5".
    const bool unlocked = profile->WatchedAdForCharacter(characterNo);
    for (const ObjectRef<UIScrollItem_Character>& ref : itemList) {
        UIScrollItem_Character* slot = ref.Get();
        if (slot == nullptr || slot->info.No != characterNo) {
            continue;
        }
        if (unlocked) {
            UnlockCharacter(slot->slotIndex);
        } else {
            slot->RefreshItem(0);
            slot->ShowSelect(selectItem == ref);
            Write(buyAdsCount, std::to_string(profile->GetCharacterShowAdsCount(characterNo)) +
                                   "/" + std::to_string(fighter->Price));
        }
        break;
    }
}

// The level-up effect doubles as the busy flag. OnUpgrade shows it, and PlayUpgrade at its end,
// ClosePopup and Open hide it; code that stops the routine must hide it too, or no further upgrade
// could start.
bool UIPopupCharacterSelect::IsUpgrading() const {
    return IsActive(LvUpEffect);
}

void UIPopupCharacterSelect::OnUpgrade() {
    PlayClickSound();
    UIScrollItem_Character* slot = Selected();
    UserDataManager* profile = CollectionProfile();
    // A second press during the animation is ignored, so one press cannot pay for two levels.
    if (IsUpgrading() || slot == nullptr || profile == nullptr) {
        return;
    }
    const int no = slot->info.No;
    const UserCharacterInfo* owned = profile->GetCharacterInfo(no);
    const TableCharacterAbilityInfo* next =
        owned != nullptr ? TableManager::instance().GetCharacterAbilityInfo(no, owned->lv + 1)
                         : nullptr;
    if (next == nullptr) {
        return;
    }
    // Level and price are noted before the upgrade, because UpgradeCharacter raises the level in
    // the profile and `owned` may already show the new one afterwards.
    const int from = owned->lv;
    const int price = next->Price;
    if (!profile->UpgradeCharacter(no)) {
        return;
    }
    RefreshGold(-price);
    slot->RefreshItem(0);
    slot->ShowSelect(true);
    slot->Upgrade();
    SetShown(LvUpEffect, true);
    // Both buttons stay away while the figures climb; SetCharacterUpgradeInfo brings back the
    // fitting one when the routine ends.
    SetShown(buttonUpgrade, false);
    SetShown(buttonUpgradeDisable, false);
    if (clipLvUp && SoundManager::IsInstance()) {
        SoundManager::instance()->PlayEffectSound(clipLvUp, 0);
    }
    if (UISparkBurst* sparks = lvUpSparks.Get()) {
        sparks->Play();
    }
    upgradeCo_ = StartRoutine(PlayUpgrade(no, from, from + 1));
    if (UIMessageProcess* bus = UIMessageProcess::instance()) {
        bus->ProcessMessage({UIMessageDefine::UpgradeCharacterState});
    }
}

// Animates the change from level `from` to `to` over kUpgradeTime. The profile was upgraded before
// the start, so stopping the routine early loses nothing but the show. Halfway, hit points going
// from 100 to 120 read 110, the flash is at half strength and the level number switches to the new
// one.
Routine UIPopupCharacterSelect::PlayUpgrade(int no, int from, int to) {
    const TableManager& tables = TableManager::instance();
    const TableCharacterAbilityInfo* before = tables.GetCharacterAbilityInfo(no, from);
    const TableCharacterAbilityInfo* after = tables.GetCharacterAbilityInfo(no, to);
    float elapsed = 0.0f;
    while (elapsed < kUpgradeTime) {
        const float t = std::min(elapsed / kUpgradeTime, 1.0f);
        // The flash fades as the figures climb to the new level's.
        if (Image* flash = lvUpFlash.Get()) {
            flash->color.a = 1.0f - t;
        }
        // If either level has no row in the table, the figures stand still, while the flash and
        // the level number go on.
        if (before != nullptr && after != nullptr) {
            Write(currentHP, Rising(before->hp, after->hp, t));
            Write(currentDamage, Rising(before->damage, after->damage, t));
        }
        Write(currentLv, std::to_string(t < 0.5f ? from : to));
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    SetShown(LvUpEffect, false);
    // The loop ends without drawing the final values, so the exact figures, the comparison with
    // the following level and the right button come from here.
    SetCharacterUpgradeInfo(no);
}

void UIPopupCharacterSelect::OnSelect() {
    PlayClickSound();
    // The base version is called by name, because this class's own OnClosePopup would play the
    // click a second time.
    UIPopup::OnClosePopup();
}

void UIPopupCharacterSelect::OnClosePopup() {
    PlayClickSound();
    UIPopup::OnClosePopup();
}

// Puts back what Open changed on the global bar and in the lobby. A stopped upgrade routine no
// longer hides its effect, so that is done by hand; otherwise IsUpgrading would stay true.
void UIPopupCharacterSelect::ClosePopup() {
    upgradeCo_.Stop();
    SetShown(LvUpEffect, false);
    if (UIManager::IsInstance()) {
        UIManager::instance()->SetMain();
    }
    ShowGold(true);
    if (UIGlobal* global = GlobalBar()) {
        global->ShowLvExp(true);
    }
    if (UIMain* lobby = CollectionLobby()) {
        lobby->ShowChestBox(true);
    }
}

// The keys start from the selected slot, or from nothing while no slot is selected.
GameObject* UIPopupCharacterSelect::GetDefaultFocus() const {
    const UIScrollItem_Character* slot = Selected();
    return slot != nullptr ? &slot->gameObject() : nullptr;
}

}  // namespace gemfall
