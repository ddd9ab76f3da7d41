#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

struct GameResultInfo;
class GameObject;
class UIPopup;
class UIPopupGameResult;
class UIPopup_ChestOpen;
struct FindChestList;
class UIPopupStageNextStep;
class UIPopup_GetCharacter;
class UIPopup_LevelUp;
class UIPopup_LevelUpCharacter;
class UIPopup_Rate;
class UIPopup_Ranking;
class UIPopup_GemRestore;
class UIPopup_Notice;
class UIPopup_Respawn;
class UIPopup_RewardAds;
class UIPopup_StageSelect;
class UIPopup_Setting;
class UIPopup_ChangeNickName;
class UIPopupCharacterSelect;
class UIPopup_Shop;
class UIPopup_ShopCard;

// The button set of a notice.
enum class UIPopupOKStype : int { OKOnly = 0, OKCancel = 1 };

// The stack of open pop-ups over one dimming background. Each kind of pop-up
// is opened through a named opener that pushes it and then fills it; the
// back key closes the top one unless it must be answered. The loading
// overlays lie outside the stack.
class UIPopupManager final : public Component {
public:
    // Seconds the first loading overlay stays up at most.
    static constexpr float kLoadingTimeout = 10.0f;
    // Canvas units each pop-up lies nearer the camera than the one below.
    static constexpr float kPopupDepthStep = -400.0f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopupManager>(*this);
    }

    // Set by the scene, in this order; pop-ups not built yet stay empty.
    ObjectRef<GameObject> PopupBG;
    ObjectRef<GameObject> Pop_StageSelect;
    ObjectRef<GameObject> Pop_CharacterSelect;
    ObjectRef<GameObject> Pop_StageNextStep;
    ObjectRef<GameObject> Pop_GameResult;
    ObjectRef<GameObject> Pop_Rank;
    ObjectRef<GameObject> Pop_Notice;
    ObjectRef<GameObject> Pop_LevelUp;
    ObjectRef<GameObject> Pop_ChangeNickName;
    ObjectRef<GameObject> Popup_Rate;
    ObjectRef<GameObject> Popup_ChestOpen;
    ObjectRef<GameObject> Popup_ShopCard;
    ObjectRef<GameObject> Popup_GetCharacter;
    ObjectRef<GameObject> Popup_Setting;
    ObjectRef<GameObject> Popup_Shop;
    ObjectRef<GameObject> Popup_CharacterLvUpInfo;
    ObjectRef<GameObject> Popup_GemRestore;
    ObjectRef<GameObject> Popup_Respawn;
    ObjectRef<GameObject> Popup_RewardAds;
    // Shown while an advertisement is being prepared, and between steps.
    ObjectRef<GameObject> Pop_Loading;
    ObjectRef<GameObject> Pop_Loading2;

    // Open pop-ups, bottom first.
    std::vector<ObjectRef<GameObject>> currentPopup;
    // The running auto-hide of Pop_Loading.
    RoutineHandle loadingCo;
    // Whether an advertisement covers the screen: the loading overlay's
    // auto-hide waits for it, so that no button shows through a running
    // advertisement. Set by the advertising service.
    std::function<bool()> isAdvertisementShowing;

    // The manager of the scene's interface, or null.
    static UIPopupManager* Find();

    void Init();
    // Pushes `popup` over the others, with the background directly under it.
    void OpenPopup(GameObject& popup);
    // Closes the top pop-up; with `backButton` a pop-up that must be answered
    // stays. True when the back key was taken or a pop-up closed.
    bool ClosePopup(bool backButton);
    // Closes this pop-up wherever it lies in the stack; false when it is not
    // open.
    bool ClosePopup(UIPopup& popup);
    bool IsOpen(const GameObject& popup) const;
    bool IsAnyOpen() const { return !currentPopup.empty(); }
    // The top pop-up, or null.
    GameObject* TopPopup() const;

    void ShowLoadingUI(bool enable);
    void ShowLoadingUI2(bool enable);
    RoutineHandle ShowWait(float time, std::function<void()> callback);
    // The match withdraws its respawn offer (the step ended): closed
    // without an answer.
    void ClosePopup_Respawn();

    // The named openers of the pop-ups built so far.
    UIPopup_StageSelect* OpenPopup_SelectStage();
    // The fighter collection (type 0) on fighter `selectCharacterNo`, or
    // on the player's own with -1.
    UIPopupCharacterSelect* OpenPopup_CharacterSelect(int type, int selectCharacterNo);
    UIPopupStageNextStep* OpenPopup_StageNextStep(int currentStep, int maxStep);
    UIPopup_Notice* OpenPopup_Notice(UIPopupOKStype type, int stringCode,
                                     std::function<void(int)> callback);
    // A notice with a text of its own (one the code composes from words).
    UIPopup_Notice* OpenPopup_NoticeText(UIPopupOKStype type, const std::string& text,
                                         std::function<void(int)> callback);
    // Without the pop-up in the scene these answer 0 at once, so that no
    // caller waits for ever.
    UIPopup_Respawn* OpenPopup_Respawn(int type, int amount, std::function<void(int)> callback);
    UIPopup_RewardAds* OpenPopup_RewardAds(int type, std::function<void(int)> callback);
    UIPopup_GemRestore* OpenPopup_GemRestore(int amount, std::function<void(int)> callback);
    // The result of a finished stage, its rewards played out.
    UIPopupGameResult* OpenPopup_GameResult(const GameResultInfo& info);
    // A grade-up (`isReward`: it unlocked fighters); `closed` follows it.
    UIPopup_LevelUp* OpenPopup_LevelUp(int grade, bool isReward, std::function<void()> closed);
    UIPopup_GetCharacter* OpenPopup_GetCharacter(int characterNo, std::function<void(int)> finish);
    UIPopup_Rate* OpenPopup_Rate();
    // How fighters grow.
    UIPopup_LevelUpCharacter* OpenPopup_CharacterLvUpInfo();
    // An opened chest's cards to pick.
    UIPopup_ChestOpen* OpenPopup_ChestOpen(const FindChestList& reward);
    // The season board.
    UIPopup_Ranking* OpenPopup_Ranking();
    // The player's entry on the board takes the new nickname.
    void UpdateRankMyInfo(const std::string& userKey);
    UIPopup_Setting* OpenPopup_Setting();
    UIPopup_ChangeNickName* OpenPopup_ChangeNickName();
    UIPopup_Shop* OpenPopup_Shop();
    // Null, opening nothing, while the shop is open.
    UIPopup_ShopCard* OpenPopup_ShopCard();

private:
    Routine Wait(float time, std::function<void()> callback);
    Routine HideLoadingLater();
    // Puts the background directly under the bottom-most open pop-up, or
    // hides it when none is open.
    void PlaceBackground();
    // The small video banner hides under the pop-ups.
    static void RefreshVideoBanner();
    void Close(std::size_t index, bool byBackKey);
    template <class T>
    T* Push(const ObjectRef<GameObject>& popup);
};

}  // namespace gemfall
