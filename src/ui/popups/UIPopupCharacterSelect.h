#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/UIMessage.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class AudioClip;
class GameObject;
class Image;
class ScrollRect;
class Text;
class UIScrollItem_Character;
class UISparkBurst;

// The fighter collection: every fighter of the fighter table as a slot.
// Tapping an owned fighter makes it the player's; any fighter tapped shows
// on the right on its stand, with the upgrade panel when owned, or how it
// is obtained (gold, advertisements, the player's grade, login days) when
// not. Type 0 is the lobby's collection; 1 and 2 choose a fighter before a
// match (2 must end with a choice).
class UIPopupCharacterSelect final : public UIPopup {
public:
    // Seconds the upgrade's flash and rising numbers play.
    static constexpr float kUpgradeTime = 0.5f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopupCharacterSelect>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    ObjectRef<GameObject> contentsParent;
    // The view the slots scroll in (contentsParent is its content).
    ObjectRef<ScrollRect> scrollList;
    ObjectRef<GameObject> item;
    // Buy area; the greyed one is shown when gold is short.
    ObjectRef<GameObject> buttonBuy;
    ObjectRef<Text> buttonBuyText;
    ObjectRef<GameObject> buttonBuyDisable;
    ObjectRef<Text> buttonBuyDisableText;
    ObjectRef<GameObject> buttonSelect;
    ObjectRef<GameObject> buttonClose;
    // The stand the fighter is shown on, and its portrait there.
    ObjectRef<GameObject> characterPos;
    ObjectRef<Image> characterPicture;
    ObjectRef<Text> characterName;
    // Upgrade area.
    ObjectRef<GameObject> buttonUpgrade;
    ObjectRef<GameObject> buttonUpgradeDisable;
    ObjectRef<GameObject> buttonUpgradeMax;
    ObjectRef<GameObject> UpgradeInfo;
    ObjectRef<GameObject> CurrentInfo;
    ObjectRef<Text> upgradePrice;
    ObjectRef<Text> upgradePriceDisable;
    // Cards held toward the next level, on the upgrade panel.
    ObjectRef<Text> upgradeCards;
    ObjectRef<Text> currentLv;
    ObjectRef<Text> currentDamage;
    ObjectRef<Text> currentHP;
    ObjectRef<Text> nextLv;
    ObjectRef<Text> nextDamage;
    ObjectRef<Text> nextHP;
    ObjectRef<Text> currentLv2;
    ObjectRef<Text> currentDamage2;
    ObjectRef<Text> currentHP2;
    // Unlock area: how to obtain, and how far the player has come.
    ObjectRef<GameObject> UnlockInfo;
    ObjectRef<Text> UnlockLoginDesc;
    ObjectRef<Text> unlockProgress;
    ObjectRef<GameObject> buttonBuyAds;
    ObjectRef<Text> buyAdsCount;
    // Shown while an upgrade plays: a flash over the stand and sparks.
    ObjectRef<GameObject> LvUpEffect;
    ObjectRef<Image> lvUpFlash;
    ObjectRef<UISparkBurst> lvUpSparks;
    ObjectRef<GameObject> PlaySelectCharacter;
    std::shared_ptr<AudioClip> clipLvUp;
    // In table order (the index is the slot index), and in display order.
    std::vector<ObjectRef<UIScrollItem_Character>> itemList;
    std::vector<ObjectRef<UIScrollItem_Character>> itemListSort;
    ObjectRef<UIScrollItem_Character> selectItem;
    int popupType = 0;
    bool init = false;
    // The portrait of a fighter's resource path (set by the scene).
    std::function<Sprite(const std::string&)> pictureSource;
    // The slots' grid: columns, and the distance between neighbours.
    int gridColumns = 4;
    glm::vec2 gridSpacing{180.0f, 230.0f};

    // Builds the slots once.
    void InitList();
    // `selectCharacterNo` <= 0 selects the first fighter that can be chosen,
    // the player's current one in the lobby's collection.
    void Open(int type, int selectCharacterNo);
    void ProcessMessage(const UIMessage& message);
    // Slot `selectIndex` was tapped (`state` 1: a fighter not owned): it is
    // highlighted and shown on the right.
    void SelectCharacter(int selectIndex, int state);
    void OnBuy();
    void OnShowAds();
    void OnUpgrade();
    // The choice before a match is made: the pop-up closes.
    void OnSelect();
    void OnClosePopup() override;
    void ClosePopup() override;
    bool RefusesBackKey() const override { return popupType == 2; }
    GameObject* GetDefaultFocus() const override;
    // An upgrade's flash and rising numbers are playing.
    bool IsUpgrading() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void ShowGold(bool show);
    static void RefreshGold(int addAmount);
    UIScrollItem_Character* Selected() const;
    void SetCharacterPriceInfo(int no);
    void SetCharacterCurrentInfo(int no, bool showInfo);
    void SetCharacterUpgradeInfo(int no);
    void SetCharacter(int no);
    void UnlockCharacter(int slotIndex);
    void OnAdvertisement(int characterNo, int result);
    // The figures of level `from` rise to those of `to`; then the panel
    // shows the next upgrade.
    Routine PlayUpgrade(int no, int from, int to);

    RoutineHandle upgradeCo_;
    bool listening_ = false;
};

}  // namespace gemfall
