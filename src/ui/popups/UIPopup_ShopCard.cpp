/*
 * Shows the current card offer in a fixed set of slots and counts down to the next one. InitList
 * makes the slots hidden; SetCardList, run on enabling and whenever the countdown ends, renews the
 * offer if it is due, fills the slots and restarts the countdown. Update lowers the time each
 * frame and rewrites the label only when the whole second changes. Messages about acquired cards
 * update the matching slot in between, without touching the offer.
 */
#include "ui/popups/UIPopup_ShopCard.h"

#include <cmath>
#include <string>

#include "commerce/CardShopTimer.h"
#include "core/TimeManager.h"
#include "core/UIMessageProcess.h"
#include "data/TableManager.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "match/GameConfig.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/UIGlobal.h"
#include "ui/popups/UIScrollItem_CardShopItem.h"
#include "ui/widgets/ElementSteps.h"

namespace gemfall {

using namespace ElementSteps;

namespace {

int RefreshTime() {
    const GameConfig* config = GameConfig::instance();
    // Stands in when no game settings are loaded, as does the single slot below.
    return config != nullptr ? config->GetCardRefreshTime() : 30;
}

int SlotAmount() {
    const GameConfig* config = GameConfig::instance();
    return config != nullptr ? config->GetCardSlotAmount() : 1;
}

int Now() {
    const TimeManager* time = TimeManager::instance();
    return time != nullptr ? time->GetCurrentTime() : 0;
}

}  // namespace

void UIPopup_ShopCard::OnCloned(const CloneMap& map) {
    contentsParent = map.Remap(contentsParent);
    listItem = map.Remap(listItem);
    cardRefreshRemainTime = map.Remap(cardRefreshRemainTime);
    for (ObjectRef<UIScrollItem_CardShopItem>& slot : itemList) {
        slot = map.Remap(slot);
    }
}

void UIPopup_ShopCard::Awake() {
    if (UIMessageProcess* bus = UIMessageProcess::instance()) {
        bus->AddListener(OnMessage::Bind<&UIPopup_ShopCard::ProcessMessage>(*this));
        // Remembered so that OnDestroy removes only a listener that was added.
        listening_ = true;
    }
}

void UIPopup_ShopCard::OnDestroy() {
    // The bus may already be gone at teardown, so its existence is tested before it is fetched.
    if (listening_ && UIMessageProcess::CheckInstance()) {
        UIMessageProcess::instance()->RemoveListener(
            OnMessage::Bind<&UIPopup_ShopCard::ProcessMessage>(*this));
    }
}

void UIPopup_ShopCard::InitList() {
    const GameObject* original = listItem.Get();
    GameObject* parent = contentsParent.Get();
    if (init || original == nullptr || parent == nullptr) {
        return;
    }
    init = true;
    itemList.clear();
    for (int i = 0; i < SlotAmount(); ++i) {
        GameObject& copy = Object::Instantiate(*original, &parent->transform());
        // Hidden until SetCardList has a product for it; slots beyond the offer stay that way.
        copy.SetActive(false);
        if (auto* slot = copy.GetComponent<UIScrollItem_CardShopItem>()) {
            itemList.emplace_back(slot);
        }
    }
}

void UIPopup_ShopCard::OnEnable() {
    SetCardList();
}

void UIPopup_ShopCard::Open() {
    // The gold counter stays over the shop, whose slots cost gold.
    if (UIGlobal* global = GlobalBar()) {
        global->ShowLvExp(false);
    }
}

void UIPopup_ShopCard::ClosePopup() {
    if (UIGlobal* global = GlobalBar()) {
        global->ShowLvExp(true);
    }
}

void UIPopup_ShopCard::OnClose() {
    PlayClickSound();
    OnClosePopup();
}

void UIPopup_ShopCard::SetCardList() {
    UserDataManager* profile = UserDataManager::instance();
    if (profile == nullptr) {
        return;
    }
    // The stored refresh time, the lifetime and the present time decide whether the offer is still
    // good; an empty list is passed on as well, so that it can be taken into account.
    CardShopTimer::Wait wait = CardShopTimer::Next(profile->GetShopCardRefreshTime(), RefreshTime(),
                                                   Now(), profile->GetShopCardList().empty());
    if (wait.redraw) {
        profile->SetShopCardList();
        // A new offer runs its full lifetime, so the wait worked out for the old one is replaced.
        wait.seconds = CardShopTimer::Lifetime(RefreshTime());
    }
    // Read only after a possible redraw, so the slots are filled from the new offer.
    const std::vector<UserShopCardInfo>& offer = profile->GetShopCardList();
    std::vector<const TableChestShopInfo*> shown;
    for (const UserShopCardInfo& card : offer) {
        // A card without a product in the table is left out and the later ones move up: 4 cards
        // with one unknown fill 3 slots without a gap.
        if (const TableChestShopInfo* product =
                TableManager::instance().ChestShopProductList.Find(card.cardNo)) {
            shown.push_back(product);
        }
    }
    // The smaller of the two, so neither list is read past its end when products and slots differ
    // in number.
    const int count = static_cast<int>(std::min(shown.size(), itemList.size()));
    for (int i = 0; i < static_cast<int>(itemList.size()); ++i) {
        UIScrollItem_CardShopItem* slot = itemList[static_cast<std::size_t>(i)].Get();
        if (slot == nullptr) {
            continue;
        }
        if (i >= count) {
            slot->gameObject().SetActive(false);
            continue;
        }
        // One centred row.
        if (auto* rect = slot->gameObject().GetComponent<RectTransform>()) {
            // With 4 shown at a spacing of 250 the slots stand at -375, -125, 125 and 375.
            rect->anchoredPosition = {
                (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * slotSpacing, 0.0f};
        }
        // The flag marks the first slot shown, which need not be the first card of the stored
        // offer.
        slot->InitItem(*shown[static_cast<std::size_t>(i)], i == 0);
        slot->gameObject().SetActive(true);
        slot->RefreshItem(1);
    }
    StartWait(wait.seconds);
}

void UIPopup_ShopCard::StartWait(int waitTime) {
    waitTimesecond = static_cast<float>(waitTime);
    // Forgets the second shown last, so the label is written even if the new wait starts on the
    // same number.
    shownSeconds_ = -1;
    WriteRemainTime();
}

void UIPopup_ShopCard::WriteRemainTime() {
    // Rounded down: 59.4 seconds show as 59, and the text is built again only when that number
    // changes.
    const int seconds = static_cast<int>(std::floor(waitTimesecond));
    if (seconds == shownSeconds_) {
        return;
    }
    shownSeconds_ = seconds;
    Write(cardRefreshRemainTime,
          Words::Get(WordID::CardShopRefresh) + CardShopTimer::Clock(seconds));
}

void UIPopup_ShopCard::Update() {
    waitTimesecond -= Time::unscaledDeltaTime();
    // Renewed as soon as less than a whole second is left, so the countdown does not sit at zero.
    // Without a profile SetCardList returns before restarting the wait, and the next frame tries
    // again.
    if (waitTimesecond < 1.0f) {
        SetCardList();
        return;
    }
    WriteRemainTime();
}

void UIPopup_ShopCard::ProcessMessage(const UIMessage& message) {
    // A hidden shop can ignore the message, because OnEnable refreshes its slots when it is shown
    // again.
    if (message.messageID != UIMessageDefine::AccuieCardCharacter ||
        !gameObject().activeInHierarchy()) {
        return;
    }
    for (const ObjectRef<UIScrollItem_CardShopItem>& slot : itemList) {
        UIScrollItem_CardShopItem* shown = slot.Get();
        // Slots left over from a longer offer are inactive but may still hold an old card number,
        // so they are passed over.
        if (shown != nullptr && shown->gameObject().activeSelf() &&
            shown->GetItemNo() == message.param1) {
            shown->UpdateCardAmount(message.param2, message.param3);
        }
    }
}

GameObject* UIPopup_ShopCard::GetDefaultFocus() const {
    for (const ObjectRef<UIScrollItem_CardShopItem>& slot : itemList) {
        const UIScrollItem_CardShopItem* shown = slot.Get();
        if (shown == nullptr || !shown->gameObject().activeSelf()) {
            continue;
        }
        // The advertisement button is tried before the buy button, and a slot with neither active
        // passes the focus to the next slot.
        for (Button* button : {shown->buttonEnableAds.Get(), shown->buttonBuy.Get()}) {
            if (button != nullptr && button->gameObject().activeSelf()) {
                return &button->gameObject();
            }
        }
    }
    return nullptr;
}

}  // namespace gemfall
