/*
 * Shows one card offer and carries out its purchase, for gold or for a rewarded advertisement.
 * InitItem stores the product and must come before RefreshItem, which picks the button to show
 * from the profile's record of the offer. Both ways of paying end in GetCard, which changes the
 * profile, posts the news on the message bus and, after a short delay, refreshes the slot as
 * taken. Work that finishes later holds an ObjectRef to the slot and looks it up again, since the
 * slot may be gone by then.
 */
#include "ui/popups/UIScrollItem_CardShopItem.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "commerce/AdManager.h"
#include "core/UIMessage.h"
#include "core/UIMessageProcess.h"
#include "data/TableManager.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "online/SocialInit.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/popups/UIPopup.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/widgets/ElementSteps.h"
#include "ui/widgets/TweenCurve.h"

namespace gemfall {

using namespace ElementSteps;

namespace {

// Seconds from taking a slot to its showing as taken.
constexpr float kTakenDelay = 0.5f;

void LogEvent(const char* name) {
    if (SocialInit* social = SocialInit::instance()) {
        social->LogEvent(name);
    }
}

void ClickSound() {
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayButtonClick();
    }
}

void Post(UIMessageDefine id, int param1 = 0, int param2 = 0, int param3 = 0) {
    if (UIMessageProcess* bus = UIMessageProcess::instance()) {
        bus->ProcessMessage({id, param1, param2, param3, 0});
    }
}

// The handler keeps a reference to the slot, not a raw pointer, and resolves it at click time, so
// a click that outlives the slot does nothing. A missing button is skipped.
template <class F>
void AddClick(const ObjectRef<Button>& button, UIScrollItem_CardShopItem& slot, F call) {
    if (Button* shown = button.Get()) {
        const ObjectRef<UIScrollItem_CardShopItem> self(&slot);
        shown->onClick.AddListener([self, call] {
            if (UIScrollItem_CardShopItem* target = self.Get()) {
                call(*target);
            }
        });
    }
}

}  // namespace

// A copy starts with the template's references. Without this remapping it would write its texts
// and bind its clicks on the template's elements.
void UIScrollItem_CardShopItem::OnCloned(const CloneMap& map) {
    characterIcon = map.Remap(characterIcon);
    characterProgress = map.Remap(characterProgress);
    characterCardAmount = map.Remap(characterCardAmount);
    ItemName = map.Remap(ItemName);
    itemAmount = map.Remap(itemAmount);
    buttonEnableAds = map.Remap(buttonEnableAds);
    buttonBuy = map.Remap(buttonBuy);
    buttonDisable = map.Remap(buttonDisable);
    completeMark = map.Remap(completeMark);
    buyPrice = map.Remap(buyPrice);
    buyPriceIcon = map.Remap(buyPriceIcon);
}

void UIScrollItem_CardShopItem::Awake() {
    AddClick(buttonBuy, *this, [](UIScrollItem_CardShopItem& slot) { slot.OnBuyCard(); });
    AddClick(buttonEnableAds, *this, [](UIScrollItem_CardShopItem& slot) { slot.OnOpenAdsCard(); });
}

void UIScrollItem_CardShopItem::InitItem(const TableChestShopInfo& product, bool adsCard) {
    // Stored first because ShowProgress at the end reads the fighter from info. The buttons, price
    // and card count are not touched here; RefreshItem writes them.
    info = product;
    isAdsCard = adsCard;
    Write(ItemName, Words::Get(info.Name));
    const TableCharacterInfo* fighter = TableManager::instance().GetCharacterInfo(info.Item);
    if (Image* icon = characterIcon.Get(); icon != nullptr && pictureSource) {
        const std::shared_ptr<Sprite> picture =
            fighter != nullptr ? pictureSource(fighter->UI) : nullptr;
        // A fighter without a picture gets an empty sprite, so the template's or an earlier
        // product's picture does not stay on the slot.
        icon->sprite = picture != nullptr ? *picture : Sprite{};
    }
    const UserDataManager* profile = UserDataManager::instance();
    const UserCharacterInfo* owned =
        profile != nullptr ? profile->GetCharacterInfo(info.Item) : nullptr;
    ShowProgress(owned != nullptr ? owned->amount : 0);
}

// Hides all three states first, then shows the one that applies, so the slot can be refreshed in
// any order of states. The profile decides whether the offer is taken, and without a profile it
// counts as not taken. getAlready is worked out anew on each call and is what blocks the two click
// handlers.
void UIScrollItem_CardShopItem::RefreshItem(int type) {
    getAlready = false;
    Write(ItemName, Words::Get(info.Name));
    SetShown(buttonEnableAds, false);
    SetShown(buttonBuy, false);
    SetShown(buttonDisable, false);
    Write(itemAmount, "x" + std::to_string(info.Amount1));
    const UserDataManager* profile = UserDataManager::instance();
    const bool taken = profile != nullptr && profile->GetShopCardState(info.ProductNo) == 1;
    if (!taken) {
        if (completeMark.Get() != nullptr) {
            completeMark->gameObject().SetActive(false);
        }
        if (isAdsCard) {
            SetShown(buttonEnableAds, true);
        } else {
            SetShown(buttonBuy, true);
            Write(buyPrice, std::to_string(info.Price1));
            SetShown(buyPriceIcon, true);
        }
        return;
    }
    SetShown(buttonDisable, true);
    if (TweenCurve* mark = completeMark.Get()) {
        mark->gameObject().SetActive(true);
        // Only a slot taken just now plays its mark; one taken earlier shows the mark without the
        // animation.
        if (type == 2) {
            mark->Play(true);
        }
    }
    getAlready = true;
}

void UIScrollItem_CardShopItem::OnBuyCard() {
    ClickSound();
    UserDataManager* profile = UserDataManager::instance();
    if (getAlready || profile == nullptr || info.PriceType1 != ItemPriceType::gold) {
        return;
    }
    // Checked ahead of GetCard so that the player learns the reason; a refusal inside GetCard is
    // silent.
    if (profile->GetGold() < info.Price1) {
        if (UIPopupManager* popups = UIPopupManager::Find()) {
            popups->OpenPopup_Notice(UIPopupOKStype::OKOnly, WordID::NotEnoughGold, nullptr);
        }
        return;
    }
    if (!GetCard(true)) {
        return;
    }
    UIGlobal* global = UIManager::IsInstance() ? UIManager::instance()->GetGlobalUI() : nullptr;
    if (UIGoldGem* gold = global != nullptr ? global->GetGoldGem() : nullptr) {
        // The price is passed as a negative change, and only after the profile has accepted the
        // purchase. For a price of 200 the display receives -200.
        gold->RefreshGold(-info.Price1);
    }
}

void UIScrollItem_CardShopItem::OnOpenAdsCard() {
    ClickSound();
    if (getAlready) {
        return;
    }
    LogEvent("Ads_CardShopStart");
    // The loading display goes up before the request, and the answer takes it down first, whatever
    // the result, so a failed or cancelled video does not leave it covering the screen.
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->ShowLoadingUI(true);
    }
    const ObjectRef<UIScrollItem_CardShopItem> self(this);
    auto answer = [self](int result) {
        if (UIPopupManager* popups = UIPopupManager::Find()) {
            popups->ShowLoadingUI(false);
        }
        UIScrollItem_CardShopItem* slot = self.Get();
        // Only a result of 1 earns the cards. The slot may also have been destroyed while the
        // video was playing.
        if (result != 1 || slot == nullptr) {
            return;
        }
        LogEvent("Ads_CardShopFinish");
        slot->GetCard(false);
    };
    if (AdManager* ads = AdManager::instance()) {
        ads->ShowRewardVideo(AdsType::gameReward, std::move(answer));
    } else {
        // Without an ad manager the answer is run at once as a failure, which still takes the
        // loading display down.
        answer(0);
    }
}

bool UIScrollItem_CardShopItem::GetCard(bool forGold) {
    UserDataManager* profile = UserDataManager::instance();
    if (profile == nullptr) {
        return false;
    }
    const UserCharacterInfo* owned = profile->GetCharacterInfo(info.Item);
    // Read before TakeShopCard, which may change the amount, because the message below carries the
    // count from before the purchase together with the cards added.
    const int previous = owned != nullptr ? owned->amount : 0;
    if (!profile->TakeShopCard(info.ProductNo, forGold)) {
        return false;
    }
    // Set at once and not left to the delayed refresh, so a second tap within the half second
    // cannot take the offer again. The buttons are hidden for the same reason.
    getAlready = true;
    SetShown(buttonBuy, false);
    SetShown(buttonEnableAds, false);
    if (info.ItemType == RewardItemType::character) {
        Post(UIMessageDefine::AccuieCardCharacter, info.Item, previous, info.Amount1);
        Post(UIMessageDefine::UpgradeCharacterState);
    }
    const ObjectRef<UIScrollItem_CardShopItem> self(this);
    // The refresh waits for kTakenDelay through the popup manager; without one the slot shows as
    // taken immediately.
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->ShowWait(kTakenDelay, [self] {
            if (UIScrollItem_CardShopItem* slot = self.Get()) {
                slot->RefreshItem(2);
            }
        });
    } else {
        RefreshItem(2);
    }
    return true;
}

void UIScrollItem_CardShopItem::UpdateCardAmount(int currentAmount, int addAmount) {
    ShowProgress(currentAmount + addAmount);
}

// The amount comes from the caller, while the profile supplies only the level whose successor sets
// the need.
void UIScrollItem_CardShopItem::ShowProgress(int amount) {
    const UserDataManager* profile = UserDataManager::instance();
    const UserCharacterInfo* owned =
        profile != nullptr ? profile->GetCharacterInfo(info.Item) : nullptr;
    const TableCharacterAbilityInfo* next =
        owned != nullptr
            ? TableManager::instance().GetCharacterAbilityInfo(info.Item, owned->lv + 1)
            : nullptr;
    // With no row for a next level there is nothing to count toward, so the text ends in /MAX and
    // the gauge is full.
    if (next == nullptr) {
        Write(characterCardAmount, std::to_string(amount) + "/MAX");
        if (Slider* gauge = characterProgress.Get()) {
            gauge->SetValue(gauge->maxValue);
        }
        return;
    }
    const int need = next->upgradeNeedAmount;
    Write(characterCardAmount, std::to_string(amount) + "/" + std::to_string(need));
    // A level that needs no cards is full at once.
    const float share =
        need > 0 ? std::clamp(static_cast<float>(amount) / static_cast<float>(need), 0.0f, 1.0f)
                 : 1.0f;
    if (Slider* gauge = characterProgress.Get()) {
        // The share is mapped onto the slider's own range: 3 cards of 10 on a slider from 0 to 100
        // gives 30. With 12 of 10 the gauge stops at 100, while the text still reads 12/10.
        gauge->SetValue(gauge->minValue + share * (gauge->maxValue - gauge->minValue));
    }
}

}  // namespace gemfall
