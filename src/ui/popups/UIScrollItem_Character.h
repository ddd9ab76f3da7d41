#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/TableRecords.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/render/Sprite.h"

namespace gemfall {

class GameObject;
class Image;
class Slider;
class Text;
class TweenCurveScale;

// One fighter of the collection: its portrait and name; owned, its level
// and its cards toward the next level; not owned, greyed with how it is
// obtained and how far the player has come.
class UIScrollItem_Character final : public Component {
public:
    ObjectRef<Text> name;
    ObjectRef<GameObject> select;
    // Marks the fighter the player takes into the next match.
    ObjectRef<GameObject> current;
    ObjectRef<Image> characterImg;
    ObjectRef<GameObject> Lv;
    ObjectRef<GameObject> txtLvPrefix;
    ObjectRef<Text> txtLv;
    ObjectRef<GameObject> CharacterCard;
    ObjectRef<Slider> CharacterLvup;
    ObjectRef<Text> CharacterCardAmount;
    ObjectRef<GameObject> CharacterUpgradeEnable;
    // Not owned: the way it is obtained (grade, gold, advertisements or
    // login days) with its progress, under a lock.
    ObjectRef<GameObject> lockInfo;
    ObjectRef<Text> lockText;
    ObjectRef<Image> lockIcon;
    // The pop of the level panel when the fighter is upgraded.
    ObjectRef<TweenCurveScale> upgradePop;
    TableCharacterInfo info;
    int slotIndex = 0;
    bool isMine = false;
    bool isSelectable = false;
    // Pictures by resource path, and the icons of the ways to obtain a
    // fighter; set by the content.
    std::function<Sprite(const std::string& path)> pictureSource;
    std::function<Sprite(ItemPriceType type, bool byGrade)> priceIconSource;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIScrollItem_Character>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    void InitItem(int index, const TableCharacterInfo& fighter);
    // `type` 0 is the lobby's collection.
    void RefreshItem(int type);
    void ShowSelect(bool shown);
    // Tapped: an owned fighter becomes the player's; the pop-up hears it on
    // the bus either way.
    void OnSelect();
    // The level panel pops (an upgrade).
    void Upgrade();
    // The card gauge toward a level that needs `need` cards, 0 to 100; a
    // level that needs none is full.
    static float CardGauge(int amount, int need);
    // How the fighter is obtained and how far the player has come, as the
    // slot shows it: the grade to reach ("Level 5"), the gold price, or the
    // advertisements watched and login days counted toward the price ("2/5").
    static std::string UnlockProgress(const TableCharacterInfo& fighter, int adsWatched,
                                      int loginDays, int language);

protected:
    // A slot is a copy of a template: it binds its own button.
    void Awake() override;
};

}  // namespace gemfall
