#pragma once

#include <memory>
#include <vector>

#include "data/TableRecords.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class AudioClip;
class GameObject;
class Text;
class TweenCurve;
class UISparkBurst;
class UIItem_ChestReward;
struct UIMessage;

// An opened chest: its cards dealt face down, a number of free picks, then
// one more pick for a rewarded advertisement or a skip. Each pick grants its
// reward at once.
class UIPopup_ChestOpen final : public UIPopup {
public:
    // Seconds the pop-up stays after the pick paid with an advertisement.
    static constexpr float kCloseDelay = 1.5f;

    // Set by the scene.
    // The frame the chest's picture is put in; it carries the opening's
    // tweens.
    ObjectRef<GameObject> goods;
    // Its children are the cards.
    ObjectRef<GameObject> itemParent;
    ObjectRef<GameObject> buttonSkip;
    ObjectRef<GameObject> buttonAds;
    // "picks made/picks allowed".
    ObjectRef<Text> textOpenCount;
    // Shown when the free picks are over and during the extra pick.
    ObjectRef<GameObject> bonusText;
    // The opening: the chest shakes and swells, sparks fly, a sound plays.
    std::vector<ObjectRef<TweenCurve>> openTweens;
    ObjectRef<UISparkBurst> openBurst;
    std::shared_ptr<AudioClip> openClip;
    // Canvas units between the middles of two cards; the cards dealt are
    // centred in `itemParent`.
    float cardSpacing = 0.0f;

    // The cards under `itemParent`, in child order, found at the wake-up.
    std::vector<ObjectRef<UIItem_ChestReward>> itemList;
    // The chest's picture, from the goods pool.
    ObjectRef<GameObject> createGoods;
    int pickEnableCount = 0;
    int pickCount = 0;
    // The advertisement was watched: one more pick.
    bool showAdsMode = false;
    // That pick was made.
    bool showAdsPick = false;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_ChestOpen>(*this);
    }

    void Open(const FindChestList& reward);
    void ProcessMessage(const UIMessage& message);
    void SelectItem(int index);
    void OnShowAds();
    // The skip button.
    void OnClose();
    void ClosePopup() override;
    // The player leaves through skip, or the pop-up closes itself.
    bool RefusesBackKey() const override { return true; }
    GameObject* GetDefaultFocus() const override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

private:
    Routine CloseLater();
    void ShowLobbyParts(bool show);
    RoutineHandle closeCo_;
    bool listening_ = false;
};

}  // namespace gemfall
