/*
 * Keeps the scene's pop-ups in a bottom-first stack and makes their drawing order, the shared
 * background and the video banner follow it. Init puts the scene into its starting state; from
 * then on a named opener goes through Push, which finds the component and hands the object to
 * OpenPopup, and any data is filled in after that. Both ClosePopup overloads end in Close, which
 * runs the pop-up's hook, takes it off the stack and deactivates it. A stack entry turns empty
 * when its object is destroyed, so entries are purged or tested before they are used. Openers that
 * take a callback still answer it when their pop-up is missing.
 */
#include "ui/popups/UIPopupManager.h"

#include <algorithm>
#include <glm/vec3.hpp>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "ui/UIManager.h"
#include "ui/popups/UIPopup.h"
#include "ui/popups/UIPopupCharacterSelect.h"
#include "ui/popups/UIPopupGameResult.h"
#include "ui/popups/UIPopupStageNextStep.h"
#include "ui/popups/UIPopup_ChangeNickName.h"
#include "ui/popups/UIPopup_ChestOpen.h"
#include "ui/popups/UIPopup_GemRestore.h"
#include "ui/popups/UIPopup_GetCharacter.h"
#include "ui/popups/UIPopup_LevelUp.h"
#include "ui/popups/UIPopup_LevelUpCharacter.h"
#include "ui/popups/UIPopup_Notice.h"
#include "ui/popups/UIPopup_Ranking.h"
#include "ui/popups/UIPopup_Rate.h"
#include "ui/popups/UIPopup_Respawn.h"
#include "ui/popups/UIPopup_RewardAds.h"
#include "ui/popups/UIPopup_Setting.h"
#include "ui/popups/UIPopup_Shop.h"
#include "ui/popups/UIPopup_ShopCard.h"
#include "ui/popups/UIPopup_StageSelect.h"
#include "ui/widgets/ElementSteps.h"
#include "ui/widgets/TweenCurveScale.h"

namespace gemfall {

using namespace ElementSteps;

UIPopupManager* UIPopupManager::Find() {
    // IsInstance is asked first so that instance() is not called without a manager; callers must
    // be ready for null.
    return UIManager::IsInstance() ? UIManager::instance()->GetPopup() : nullptr;
}

void UIPopupManager::Init() {
    // The stack is emptied without going through Close, so no ClosePopup or OnBackKeyClosed hook
    // runs for pop-ups that were still open.
    currentPopup.clear();
    gameObject().SetActive(true);
    SetShown(PopupBG, false);
    // The notice and the nickname pop-up are left as the scene has them.
    for (const ObjectRef<GameObject>* popup :
         {&Pop_StageSelect, &Pop_CharacterSelect, &Pop_StageNextStep, &Pop_GameResult, &Pop_Rank,
          &Pop_LevelUp, &Popup_Rate, &Popup_ChestOpen, &Popup_ShopCard, &Popup_GetCharacter,
          &Popup_Setting, &Popup_Shop, &Popup_CharacterLvUpInfo, &Popup_GemRestore,
          &Popup_Respawn, &Popup_RewardAds}) {
        SetShown(*popup, false);
    }
    // The lists are built while their pop-ups are hidden. A pop-up that is missing from the scene,
    // or lacks its component, is passed over without a log entry; the error comes from Push when
    // somebody tries to open it.
    if (GameObject* stages = Pop_StageSelect.Get()) {
        if (auto* list = stages->GetComponent<UIPopup_StageSelect>()) {
            list->InitList();
        }
    }
    if (GameObject* board = Pop_Rank.Get()) {
        if (auto* list = board->GetComponent<UIPopup_Ranking>()) {
            list->InitList();
        }
    }
    if (GameObject* fighters = Pop_CharacterSelect.Get()) {
        if (auto* list = fighters->GetComponent<UIPopupCharacterSelect>()) {
            list->InitList();
        }
    }
    if (auto* shop = Popup_Shop.Get() ? Popup_Shop->GetComponent<UIPopup_Shop>() : nullptr) {
        shop->InitList();
    }
    if (auto* cards =
            Popup_ShopCard.Get() ? Popup_ShopCard->GetComponent<UIPopup_ShopCard>() : nullptr) {
        cards->InitList();
    }
    // A countdown left from an earlier showing would otherwise run on and could hide the overlay
    // in the middle of a later one.
    loadingCo.Stop();
    SetShown(Pop_Loading, false);
    SetShown(Pop_Loading2, false);
    // Room for at least eight entries without reallocating; it is no limit, a ninth pop-up just
    // makes the vector grow.
    currentPopup.reserve(8);
}

void UIPopupManager::OpenPopup(GameObject& popup) {
    // Opened again while open: it moves to the top.
    std::erase(currentPopup, ObjectRef<GameObject>(&popup));
    // The background is optional: without one the pop-up still opens and only the background steps
    // are left out.
    GameObject* background = PopupBG.Get();
    if (background != nullptr) {
        background->SetActive(true);
    }
    popup.SetActive(true);
    // Counted after the erase and before the pop-up is added, so it is the number of pop-ups
    // underneath: the first lies at 0, the second at 1 * -400 = -400, the third at 2 * -400 =
    // -800. Only z is replaced; x and y stay as the scene laid them out.
    const auto depth = static_cast<float>(currentPopup.size()) * kPopupDepthStep;
    glm::vec3 position = popup.transform().localPosition();
    position.z = depth;
    popup.transform().SetLocalPosition(position);
    currentPopup.emplace_back(&popup);
    // The order of the two moves matters. The background goes to the end first and the pop-up
    // after it, which leaves the background second to last: over the older pop-ups and right under
    // the new one. The other way round it would cover the pop-up just opened. Both must share one
    // parent for this to work.
    if (background != nullptr) {
        background->transform().SetAsLastSibling();
    }
    popup.transform().SetAsLastSibling();
    RefreshVideoBanner();
    // The pop-up's face scales in from a little smaller.
    if (auto* grow = popup.GetComponent<TweenCurveScale>()) {
        grow->Play(true);
    }
}

GameObject* UIPopupManager::TopPopup() const {
    // Searched from the newest entry down, passing over entries whose object was destroyed. The
    // result can therefore be null while the vector still holds entries, and IsAnyOpen counts
    // those.
    for (auto it = currentPopup.rbegin(); it != currentPopup.rend(); ++it) {
        if (GameObject* popup = it->Get()) {
            return popup;
        }
    }
    return nullptr;
}

bool UIPopupManager::IsOpen(const GameObject& popup) const {
    // Compares object addresses. A destroyed entry yields null, which never equals the address of
    // a live object, so no purge is needed first.
    return std::any_of(currentPopup.begin(), currentPopup.end(),
                       [&](const ObjectRef<GameObject>& open) { return open.Get() == &popup; });
}

bool UIPopupManager::ClosePopup(bool backButton) {
    // A pop-up destroyed while open is no longer in the way.
    std::erase_if(currentPopup, [](const ObjectRef<GameObject>& open) { return !open; });
    bool result = false;
    if (!currentPopup.empty()) {
        // The purge above left only entries with a live object, so the last one can be
        // dereferenced.
        GameObject& top = *currentPopup.back();
        const UIPopup* popup = top.GetComponent<UIPopup>();
        // Answers true although nothing closed: the key counts as used, so the caller need not act
        // on it further. Only the back key can be refused; with `backButton` false the top pop-up
        // closes whatever RefusesBackKey says.
        if (backButton && popup != nullptr && popup->RefusesBackKey()) {
            return true;
        }
        Close(currentPopup.size() - 1, backButton);
        result = true;
    }
    // Also runs when there was nothing to close, because the purge may have removed the last entry
    // and the background must then be hidden.
    PlaceBackground();
    RefreshVideoBanner();
    return result;
}

// Neither asks RefusesBackKey nor leads to OnBackKeyClosed, so a pop-up that closes this way and
// still owes its caller an answer has to give it itself, as the Cancel of a rewarded offer does.
bool UIPopupManager::ClosePopup(UIPopup& popup) {
    const auto it =
        std::find_if(currentPopup.begin(), currentPopup.end(),
                     [&](const ObjectRef<GameObject>& open) { return open.Get() == &popup.gameObject(); });
    if (it == currentPopup.end()) {
        return false;
    }
    Close(static_cast<std::size_t>(it - currentPopup.begin()), false);
    PlaceBackground();
    RefreshVideoBanner();
    return true;
}

// Expects an index inside the stack whose entry is still alive; both callers make sure of that.
// The background and the banner are left to the caller, which refreshes them once everything here
// is done.
void UIPopupManager::Close(std::size_t index, bool byBackKey) {
    // A copy, not a reference into the vector: the hook below may change the stack, which would
    // leave such a reference dangling. The index goes stale for the same reason. With two pop-ups
    // open and index 1, a hook that closes the lower one moves this entry to 0, hence the second
    // search.
    const ObjectRef<GameObject> closing = currentPopup[index];
    UIPopup* popup = closing->GetComponent<UIPopup>();
    if (popup != nullptr) {
        popup->ClosePopup();
    }
    // The hook may have closed or opened pop-ups itself.
    const auto at = std::find(currentPopup.begin(), currentPopup.end(), closing);
    if (at != currentPopup.end()) {
        currentPopup.erase(at);
    }
    // Asked again through the reference, since the hook may have destroyed the object.
    if (GameObject* object = closing.Get()) {
        object->SetActive(false);
    }
    // Comes last, when the pop-up is off the stack and inactive, so an answer given here may open
    // another pop-up on top of a tidy stack. `closing` is tested once more because `popup` is a
    // raw pointer that dies with its object.
    if (byBackKey && popup != nullptr && closing) {
        popup->OnBackKeyClosed();
    }
}

void UIPopupManager::RefreshVideoBanner() {
    if (UIManager::IsInstance()) {
        UIManager::instance()->RefreshVideoBanner();
    }
}

void UIPopupManager::PlaceBackground() {
    GameObject* background = PopupBG.Get();
    if (background == nullptr) {
        return;
    }
    // Purged again here, as hooks run by Close may have destroyed pop-ups since the caller's own
    // purge, and front() is dereferenced below.
    std::erase_if(currentPopup, [](const ObjectRef<GameObject>& open) { return !open; });
    if (currentPopup.empty()) {
        background->SetActive(false);
        return;
    }
    // Example: background at 2, bottom pop-up at 5. Taking the background out moves the pop-up to
    // 4, so inserting at 5 - 1 = 4 puts it right underneath. With the background at 7 nothing
    // before it moves, and inserting at 5 pushes the pop-up to 6. After a close the background
    // thus lies under the oldest open pop-up, whereas OpenPopup puts it under the newest.
    const int bottom = currentPopup.front()->transform().GetSiblingIndex();
    const int mine = background->transform().GetSiblingIndex();
    // Taking the background out first moves everything after it one up.
    background->transform().SetSiblingIndex(mine < bottom ? bottom - 1 : bottom);
}

void UIPopupManager::ShowLoadingUI(bool enable) {
    // Each call starts afresh: shown at second 0 and again at second 6, the overlay times out at
    // 16, not at 10. Hiding it by hand also ends the countdown.
    loadingCo.Stop();
    if (enable) {
        // The routine begins with its wait, so starting it before the overlay is shown cannot hide
        // the overlay early.
        loadingCo = StartRoutine(HideLoadingLater());
    }
    SetShown(Pop_Loading, enable);
}

Routine UIPopupManager::HideLoadingLater() {
    co_await WaitRealtime(kLoadingTimeout);
    // Nobody hid it: it goes by itself, but never while an advertisement
    // is up, or the buttons under it would show through.
    while (isAdvertisementShowing && isAdvertisementShowing()) {
        // Asked again every frame. An advertisement that is up at second 10 and ends at second 25
        // keeps the overlay until just after 25. With no isAdvertisementShowing set, the loop is
        // skipped and the overlay goes at 10.
        co_await NextFrame();
    }
    SetShown(Pop_Loading, false);
}

void UIPopupManager::ShowLoadingUI2(bool enable) {
    // No countdown here: this overlay stays until it is called with false.
    SetShown(Pop_Loading2, enable);
}

RoutineHandle UIPopupManager::ShowWait(float time, std::function<void()> callback) {
    // The handle lets the caller stop the wait before the callback runs. What the callback
    // captures must still exist when the time is up.
    return StartRoutine(Wait(time, std::move(callback)));
}

// Taken by value so that the callback lives in the coroutine's own frame; a reference could dangle
// once the caller has returned.
Routine UIPopupManager::Wait(float time, std::function<void()> callback) {
    co_await WaitSeconds(time);
    if (callback) {
        callback();
    }
}

void UIPopupManager::ClosePopup_Respawn() {
    // The offer is asked to go through its own Withdraw instead of Close. If it is missing or not
    // open, nothing happens, so the match may call this at any time.
    GameObject* respawn = Popup_Respawn.Get();
    if (respawn != nullptr && IsOpen(*respawn)) {
        if (auto* offer = respawn->GetComponent<UIPopup_Respawn>()) {
            offer->Withdraw();
        }
    }
}

template <class T>
T* UIPopupManager::Push(const ObjectRef<GameObject>& popup) {
    // Object and component are both checked before anything opens. Otherwise a pop-up without its
    // code could end up over the game with nothing to fill or answer it. Null therefore means that
    // nothing was pushed, and the openers fill the pop-up only after it has been activated.
    GameObject* object = popup.Get();
    T* shown = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (shown == nullptr) {
        Log::Error("Pop-up ", object != nullptr ? object->name() : std::string("(none)"),
                   " is not in this scene");
        return nullptr;
    }
    OpenPopup(*object);
    return shown;
}

UIPopupCharacterSelect* UIPopupManager::OpenPopup_CharacterSelect(int type, int selectCharacterNo) {
    UIPopupCharacterSelect* popup = Push<UIPopupCharacterSelect>(Pop_CharacterSelect);
    if (popup != nullptr) {
        popup->Open(type, selectCharacterNo);
    }
    return popup;
}

UIPopup_StageSelect* UIPopupManager::OpenPopup_SelectStage() {
    UIPopup_StageSelect* popup = Push<UIPopup_StageSelect>(Pop_StageSelect);
    if (popup != nullptr) {
        popup->Open();
    }
    return popup;
}

UIPopup_Shop* UIPopupManager::OpenPopup_Shop() {
    UIPopup_Shop* popup = Push<UIPopup_Shop>(Popup_Shop);
    if (popup != nullptr) {
        popup->Open();
    }
    return popup;
}

UIPopup_ShopCard* UIPopupManager::OpenPopup_ShopCard() {
    // This null is a refusal, not an error, so unlike a missing pop-up it leaves nothing in the
    // log.
    if (Popup_Shop.Get() != nullptr && IsOpen(*Popup_Shop)) {
        return nullptr;
    }
    UIPopup_ShopCard* popup = Push<UIPopup_ShopCard>(Popup_ShopCard);
    if (popup != nullptr) {
        popup->Open();
    }
    return popup;
}

UIPopupStageNextStep* UIPopupManager::OpenPopup_StageNextStep(int currentStep, int maxStep) {
    UIPopupStageNextStep* popup = Push<UIPopupStageNextStep>(Pop_StageNextStep);
    if (popup != nullptr) {
        // The order matters: Open sets the markers of all laid-out steps, and ShowStepCount then
        // hides the surplus. With 5 markers, step 2 and 3 steps in all, Open shows the ready
        // markers of steps 2 to 5 and ShowStepCount takes away 4 and 5. Reversed, those two would
        // come back.
        popup->Open(currentStep);
        popup->ShowStepCount(maxStep);
    }
    return popup;
}

UIPopup_Notice* UIPopupManager::OpenPopup_Notice(UIPopupOKStype type, int stringCode,
                                                 std::function<void(int)> callback) {
    UIPopup_Notice* popup = Push<UIPopup_Notice>(Pop_Notice);
    if (popup != nullptr) {
        // The callback is moved only in this branch, so the other one still has it whole. There it
        // runs before this method returns, and callers must be ready for an answer that early.
        popup->Open(type, stringCode, std::move(callback));
    } else if (callback) {
        // Nobody can answer: the caller must not wait for ever.
        callback(0);
    }
    return popup;
}

UIPopup_Notice* UIPopupManager::OpenPopup_NoticeText(UIPopupOKStype type, const std::string& text,
                                                     std::function<void(int)> callback) {
    // The same object as in OpenPopup_Notice. A notice opened while another is up does not stack a
    // second one: it raises the same pop-up and fills it anew.
    UIPopup_Notice* popup = Push<UIPopup_Notice>(Pop_Notice);
    if (popup != nullptr) {
        popup->OpenText(type, text, std::move(callback));
    } else if (callback) {
        callback(0);
    }
    return popup;
}

UIPopup_Respawn* UIPopupManager::OpenPopup_Respawn(int type, int amount,
                                                   std::function<void(int)> callback) {
    UIPopup_Respawn* popup = Push<UIPopup_Respawn>(Popup_Respawn);
    if (popup != nullptr) {
        popup->Open(type, amount, std::move(callback));
    } else if (callback) {
        callback(0);
    }
    return popup;
}

UIPopup_RewardAds* UIPopupManager::OpenPopup_RewardAds(int type,
                                                       std::function<void(int)> callback) {
    UIPopup_RewardAds* popup = Push<UIPopup_RewardAds>(Popup_RewardAds);
    if (popup != nullptr) {
        popup->Open(type, std::move(callback));
    } else if (callback) {
        callback(0);
    }
    return popup;
}

UIPopup_GemRestore* UIPopupManager::OpenPopup_GemRestore(int amount,
                                                         std::function<void(int)> callback) {
    UIPopup_GemRestore* popup = Push<UIPopup_GemRestore>(Popup_GemRestore);
    if (popup != nullptr) {
        popup->Open(amount, std::move(callback));
    } else if (callback) {
        callback(0);
    }
    return popup;
}

UIPopupGameResult* UIPopupManager::OpenPopup_GameResult(const GameResultInfo& info) {
    UIPopupGameResult* popup = Push<UIPopupGameResult>(Pop_GameResult);
    if (popup != nullptr) {
        popup->Open(info);
    }
    return popup;
}

UIPopup_LevelUp* UIPopupManager::OpenPopup_LevelUp(int grade, bool isReward,
                                                   std::function<void()> closed) {
    UIPopup_LevelUp* popup = Push<UIPopup_LevelUp>(Pop_LevelUp);
    if (popup != nullptr) {
        popup->SetInfo(grade, isReward, std::move(closed));
    } else if (closed) {
        // Whatever was to follow the pop-up still follows, only at once.
        closed();
    }
    return popup;
}

UIPopup_GetCharacter* UIPopupManager::OpenPopup_GetCharacter(int characterNo,
                                                             std::function<void(int)> finish) {
    UIPopup_GetCharacter* popup = Push<UIPopup_GetCharacter>(Popup_GetCharacter);
    if (popup != nullptr) {
        popup->Open(characterNo, std::move(finish));
    } else if (finish) {
        // Answers 1, where the other openers with an int callback answer 0 for a missing pop-up.
        finish(1);
    }
    return popup;
}

UIPopup_Rate* UIPopupManager::OpenPopup_Rate() {
    // Nothing to fill in, so pushing it is all there is to do.
    return Push<UIPopup_Rate>(Popup_Rate);
}

UIPopup_Ranking* UIPopupManager::OpenPopup_Ranking() {
    UIPopup_Ranking* popup = Push<UIPopup_Ranking>(Pop_Rank);
    if (popup != nullptr) {
        popup->ShowRankData();
    }
    return popup;
}

void UIPopupManager::UpdateRankMyInfo(const std::string& userKey) {
    // Goes to the board directly and not through Push, so the entry is updated whether or not the
    // board is open, and nothing opens because of it.
    if (GameObject* board = Pop_Rank.Get()) {
        if (auto* popup = board->GetComponent<UIPopup_Ranking>()) {
            popup->UpdateMyInfo(userKey);
        }
    }
}

UIPopup_LevelUpCharacter* UIPopupManager::OpenPopup_CharacterLvUpInfo() {
    UIPopup_LevelUpCharacter* popup = Push<UIPopup_LevelUpCharacter>(Popup_CharacterLvUpInfo);
    if (popup != nullptr) {
        popup->Open();
    }
    return popup;
}

UIPopup_ChestOpen* UIPopupManager::OpenPopup_ChestOpen(const FindChestList& reward) {
    UIPopup_ChestOpen* popup = Push<UIPopup_ChestOpen>(Popup_ChestOpen);
    if (popup != nullptr) {
        popup->Open(reward);
    }
    return popup;
}

UIPopup_Setting* UIPopupManager::OpenPopup_Setting() {
    UIPopup_Setting* popup = Push<UIPopup_Setting>(Popup_Setting);
    if (popup != nullptr) {
        popup->Open();
    }
    return popup;
}

UIPopup_ChangeNickName* UIPopupManager::OpenPopup_ChangeNickName() {
    UIPopup_ChangeNickName* popup = Push<UIPopup_ChangeNickName>(Pop_ChangeNickName);
    if (popup != nullptr) {
        popup->Open();
    }
    return popup;
}

}  // namespace gemfall
