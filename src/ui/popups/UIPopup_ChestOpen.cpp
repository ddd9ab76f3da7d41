/*
 * Runs one chest from the deal to the close. Open resets the picks, fills as many cards as there
 * are rewards and puts the lobby parts aside; the choice of a card then arrives as a bus message
 * and ends in SelectItem, which counts the free picks until the skip and advertisement buttons
 * appear. A watched advertisement switches SelectItem to its second mode, where one more card may
 * be taken and a timed routine closes the pop-up. ClosePopup gives back the picture and the lobby
 * parts that Open took, so the two must stay paired.
 */
#include "ui/popups/UIPopup_ChestOpen.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "audio/SoundManager.h"
#include "core/UIMessage.h"
#include "core/UIMessageProcess.h"
#include "online/SocialInit.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIGoodsList.h"
#include "ui/lobby/UIMain.h"
#include "ui/lobby/UISparkBurst.h"
#include "ui/popups/UIItem_ChestReward.h"
#include "ui/widgets/ElementSteps.h"
#include "ui/widgets/TweenCurve.h"

namespace gemfall {

using namespace ElementSteps;

namespace {

void ChestLogEvent(const char* name) {
    if (SocialInit* social = SocialInit::instance()) {
        social->LogEvent(name);
    }
}

std::string PickText(int made, int allowed) {
    return std::to_string(made) + "/" + std::to_string(allowed);
}

}  // namespace

// The position in itemList is the index Open hands to each card and SelectItem looks up again, so
// the cards are gathered in child order and children without the card component are passed over.
void UIPopup_ChestOpen::Awake() {
    itemList.clear();
    if (GameObject* parent = itemParent.Get()) {
        Transform& cards = parent->transform();
        for (int i = 0; i < cards.childCount(); ++i) {
            if (auto* card = cards.GetChild(i).gameObject().GetComponent<UIItem_ChestReward>()) {
                itemList.emplace_back(card);
            }
        }
    }
    if (UIMessageProcess* bus = UIMessageProcess::instance()) {
        bus->AddListener(OnMessage::Bind<&UIPopup_ChestOpen::ProcessMessage>(*this));
        listening_ = true;
    }
}

void UIPopup_ChestOpen::OnDestroy() {
    // Only an instance that registered itself in Awake takes its listener off again.
    if (listening_ && UIMessageProcess::CheckInstance()) {
        UIMessageProcess::instance()->RemoveListener(
            OnMessage::Bind<&UIPopup_ChestOpen::ProcessMessage>(*this));
    }
}

void UIPopup_ChestOpen::OnCloned(const CloneMap& map) {
    goods = map.Remap(goods);
    itemParent = map.Remap(itemParent);
    buttonSkip = map.Remap(buttonSkip);
    buttonAds = map.Remap(buttonAds);
    textOpenCount = map.Remap(textOpenCount);
    bonusText = map.Remap(bonusText);
    for (ObjectRef<TweenCurve>& tween : openTweens) {
        tween = map.Remap(tween);
    }
    openBurst = map.Remap(openBurst);
    createGoods = map.Remap(createGoods);
    // The card list and the listener flag belong to the instance whose Awake set them. A copy
    // starts without either, so it neither points at the source's cards nor removes a listener it
    // did not add.
    itemList.clear();
    listening_ = false;
}

GameObject* UIPopup_ChestOpen::GetDefaultFocus() const {
    return IsActive(buttonAds) ? buttonAds.Get() : nullptr;
}

void UIPopup_ChestOpen::Open(const FindChestList& reward) {
    // A close still counting down from an earlier opening would otherwise shut this one.
    closeCo_.Stop();
    UIGoodsList* pictures = UIGoodsList::instance();
    if (GameObject* frame = goods.Get(); frame != nullptr && pictures != nullptr) {
        createGoods =
            ObjectRef<GameObject>(pictures->SetGoodsItem(frame->transform(), reward.goods));
        frame->SetActive(true);
        // A pop-up closed mid-opening left the picture where it was.
        frame->transform().SetLocalScale(glm::vec3(1.0f));
        frame->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // The opening: there is no chest model, so its picture shakes and
    // swells while sparks fly out of it.
    for (const ObjectRef<TweenCurve>& tween : openTweens) {
        if (TweenCurve* played = tween.Get()) {
            played->Play(true);
        }
    }
    if (UISparkBurst* sparks = openBurst.Get()) {
        sparks->Play();
    }
    if (openClip && SoundManager::IsInstance()) {
        SoundManager::instance()->PlayEffectSound(openClip, 0);
    }

    // Cards beyond the rewards are switched off and rewards beyond the cards are dropped: 5
    // rewards on 3 cards deal 3.
    const std::size_t dealt = std::min(reward.list.size(), itemList.size());
    for (std::size_t i = 0; i < itemList.size(); ++i) {
        UIItem_ChestReward* card = itemList[i].Get();
        if (card == nullptr) {
            continue;
        }
        card->gameObject().SetActive(i < dealt);
        if (i < dealt) {
            // Centres the row on zero: with a spacing of 200, 3 cards stand at -200, 0 and 200,
            // and 2 cards at -100 and 100. The unsigned dealt - 1 cannot wrap here, because i <
            // dealt means at least one card.
            const float x =
                (static_cast<float>(i) - static_cast<float>(dealt - 1) * 0.5f) * cardSpacing;
            if (auto* rect = card->gameObject().GetComponent<RectTransform>()) {
                rect->anchoredPosition = {x, 0.0f};
            }
            card->SetInfo(static_cast<int>(i), reward.list[i]);
        }
    }
    pickCount = 0;
    // A draw that found fewer rewards than picks must still end in the
    // skip button, or the pop-up could never be left.
    pickEnableCount = std::min(reward.pickCount, static_cast<int>(dealt));
    showAdsMode = false;
    showAdsPick = false;
    SetShown(buttonSkip, false);
    SetShown(buttonAds, false);
    Write(textOpenCount, PickText(0, pickEnableCount));
    SetShown(bonusText, false);
    ShowLobbyParts(false);
}

// The gold counter stays to show the gold picked; the badge and the chest
// box would only lie under the cards.
void UIPopup_ChestOpen::ShowLobbyParts(bool show) {
    UIManager* ui = UIManager::IsInstance() ? UIManager::instance() : nullptr;
    if (ui == nullptr) {
        return;
    }
    if (UIGlobal* global = ui->GetGlobalUI()) {
        global->ShowGoldGem(true);
        if (UIGoldGem* gold = global->GetGoldGem()) {
            gold->SetEnable(show);
        }
        global->ShowLvExp(show);
    }
    if (UIMain* lobby = ui->GetMainUI()) {
        lobby->ShowChestBox(show);
    }
}

void UIPopup_ChestOpen::ProcessMessage(const UIMessage& message) {
    // The listener stays registered from Awake to OnDestroy, so a hidden pop-up hears the message
    // too and must ignore it.
    if (message.messageID == UIMessageDefine::SelectChesetItem &&
        gameObject().activeInHierarchy()) {
        SelectItem(message.param1);
    }
}

// Takes one card in whichever mode the pop-up is in. An index outside the list, an empty reference
// or a card already selected changes nothing, so a repeated message does not use up a pick.
void UIPopup_ChestOpen::SelectItem(int index) {
    if (index < 0 || index >= static_cast<int>(itemList.size())) {
        return;
    }
    UIItem_ChestReward* card = itemList[static_cast<std::size_t>(index)].Get();
    if (card == nullptr || card->IsSelected()) {
        return;
    }
    if (showAdsMode) {
        if (showAdsPick) {
            return;
        }
        // Set before the wait begins, so a second choice during the delay is refused and one close
        // is scheduled.
        showAdsPick = true;
        card->Select();
        closeCo_ = StartRoutine(CloseLater());
        return;
    }
    // Once the free picks are spent the cards stay idle until the advertisement's answer sets
    // showAdsMode.
    if (pickCount >= pickEnableCount) {
        return;
    }
    // With 2 picks allowed, the first choice writes 1/2 and returns below; the second writes 2/2
    // and goes on to offer the buttons and blank the counter.
    ++pickCount;
    card->Select();
    Write(textOpenCount, PickText(pickCount, pickEnableCount));
    if (pickCount < pickEnableCount) {
        return;
    }
    SetShown(buttonSkip, true);
    SetShown(buttonAds, true);
    SetShown(bonusText, true);
    Write(textOpenCount, "");
    // Picked cards are included; those Open switched off are skipped. The advertisement's answer
    // reverses this with ShowSelect(true).
    for (const ObjectRef<UIItem_ChestReward>& other : itemList) {
        if (UIItem_ChestReward* shown = other.Get();
            shown != nullptr && shown->gameObject().activeSelf()) {
            shown->ShowSelect(false);
        }
    }
}

// Closes by the same path as the skip button, click sound included. The handle is kept in closeCo_
// so that Open and ClosePopup can stop the wait.
Routine UIPopup_ChestOpen::CloseLater() {
    co_await WaitSeconds(kCloseDelay);
    OnClose();
}

void UIPopup_ChestOpen::OnShowAds() {
    PlayClickSound();
    // An inactive button means the advertisement is not offered or already requested; hiding it
    // before the request keeps a second press from starting another.
    if (!IsActive(buttonAds)) {
        return;
    }
    SetShown(buttonAds, false);
    ChestLogEvent("Ads_ChestOpenStart");
    ShowLoadingOverlay(true);
    // The answer may come after the pop-up is gone, so it holds a reference and looks the pop-up
    // up again instead of capturing this.
    const ObjectRef<UIPopup_ChestOpen> self(this);
    auto answer = [self](int result) {
        // Lifted before the early returns, or a pop-up closed in the meantime would leave the
        // overlay up.
        ShowLoadingOverlay(false);
        UIPopup_ChestOpen* popup = self.Get();
        if (popup == nullptr || !popup->gameObject().activeInHierarchy()) {
            return;
        }
        // Without a result of 1 there is no extra pick; the button comes back beside skip, so the
        // player can try again or leave.
        if (result != 1) {
            SetShown(popup->buttonAds, true);
            return;
        }
        ChestLogEvent("Ads_ChestOpenFinish");
        for (const ObjectRef<UIItem_ChestReward>& card : popup->itemList) {
            if (UIItem_ChestReward* shown = card.Get();
                shown != nullptr && shown->gameObject().activeSelf()) {
                shown->ShowSelect(true);
            }
        }
        // From here SelectItem takes the extra-pick branch. The skip button goes, and the pop-up
        // leaves through that pick and its delayed close.
        popup->showAdsMode = true;
        Write(popup->textOpenCount, "");
        SetShown(popup->bonusText, true);
        SetShown(popup->buttonSkip, false);
        popup->showAdsPick = false;
    };
    WatchRewardedAd(std::move(answer));
}

void UIPopup_ChestOpen::OnClose() {
    PlayClickSound();
    OnClosePopup();
}

// Stops a pending delayed close and returns the picture to the goods pool. Clearing createGoods
// afterwards keeps a second close from returning the same picture twice.
void UIPopup_ChestOpen::ClosePopup() {
    closeCo_.Stop();
    UIGoodsList* pictures = UIGoodsList::instance();
    if (GameObject* shown = createGoods.Get(); shown != nullptr && pictures != nullptr) {
        pictures->ReturnGoodsItem(*shown);
    }
    createGoods = {};
    ShowLobbyParts(true);
}

}  // namespace gemfall
