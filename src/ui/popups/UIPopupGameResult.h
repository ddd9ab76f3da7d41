#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/GamePlayInfo.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class GameObject;
class Image;
class Text;
class UIMainChestBox;
class UIScrollItem_ResultCharacter;

// The end of a stage: the player's place, kills and rewards, then the
// rewards played out one after another (gold flies to the counter,
// experience to the badge with the grade-ups and the fighters they unlock,
// keys to the chest), then leave or open the full chest. Once the play-out is
// over a rewarded advertisement may double the gold and keys. It is left only
// through its buttons.
class UIPopupGameResult final : public UIPopup {
public:
    // Seconds the numbers take to count up; the play-out starts after.
    static constexpr float kCountSeconds = 0.5f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopupGameResult>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    ObjectRef<Text> mykillRank;
    ObjectRef<Text> mykillRankPostFix;
    // The fighter's stand and its picture there.
    ObjectRef<GameObject> characterPos;
    ObjectRef<Image> characterPicture;
    ObjectRef<GameObject> ShareUI;
    ObjectRef<GameObject> iconGold;
    ObjectRef<GameObject> iconExp;
    ObjectRef<GameObject> iconKey;
    ObjectRef<GameObject> buttonGetDouble;
    ObjectRef<GameObject> buttonExit;
    ObjectRef<GameObject> buttonOpenBox;
    // Every fighter's place in the last step, a row each.
    ObjectRef<GameObject> Ranking;
    std::vector<ObjectRef<UIScrollItem_ResultCharacter>> rankRows;
    ObjectRef<UIMainChestBox> ChestBox;
    ObjectRef<Text> killCount;
    ObjectRef<Text> keyAmount;
    ObjectRef<Text> goldAmount;
    ObjectRef<Text> expAmount;
    // The picture of a fighter's resource path (set by the scene).
    std::function<Sprite(const std::string&)> pictureSource;

    GameResultInfo resultInfo;
    bool recordingFlag = false;
    bool showAdsFlag = false;
    bool rewardDoubleEnable = false;

    void Open(const GameResultInfo& info);
    void SetCharacter(int characterNo);
    void AccuireExpGold();
    void SetExp(int addExp, int prevGrade, int prevExp);
    void ShowRewardBox();
    // Flies a copy of `item` to `target`, then `finish`.
    void StartAttach(GameObject* target, GameObject* item, std::function<void()> finish);
    void OnGetDouble();
    void OnSkipAds();
    void ExitPlay();
    void OnOpenBox();
    void OnShare();

    bool RefusesBackKey() const override { return true; }
    GameObject* GetDefaultFocus() const override;
    void ClosePopup() override;

private:
    Routine ShowWait(float time, std::function<void()> callback);
    Routine CountUp(float seconds);
    // The next fighter the grade-up unlocked, in turn; then the keys.
    void PresentUnlocked();

    std::vector<int> unlocked_;
    RoutineHandle waitCo_;
    RoutineHandle countCo_;
    // The flying copies still in the air, removed when the pop-up closes.
    std::vector<ObjectRef<GameObject>> flying_;
};

}  // namespace gemfall
