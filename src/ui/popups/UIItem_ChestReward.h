#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/TableRecords.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

class AudioClip;
class GameObject;
class Image;
class Slider;
class Text;
class TweenCurveScale;
struct Sprite;

// One reward card of an opened chest: face down until picked, then turned
// over to show the gold or the fighter cards it grants.
class UIItem_ChestReward final : public Component {
public:
    // Set by the scene.
    // The face of a picked card.
    ObjectRef<GameObject> selectComplete;
    // The card's back: it can be picked.
    ObjectRef<GameObject> selectEnable;
    ObjectRef<GameObject> Character;
    ObjectRef<Image> CharacterIcon;
    // Cards the reward gives.
    ObjectRef<Text> CharacterAmount;
    // The fighter's cards towards its next level, 0 to 100.
    ObjectRef<Slider> CharacterLvup;
    // "cards/need", or "cards/MAX" at the top level.
    ObjectRef<Text> CharacterCardAmount;
    // Enough cards for the next level.
    ObjectRef<GameObject> CharacterUpgradeEnable;
    ObjectRef<GameObject> Gold;
    // The frame the gold picture is put in.
    ObjectRef<GameObject> GoldGoods;
    ObjectRef<Text> GoldAmount;
    // The sound of one step of the card count-up.
    std::shared_ptr<AudioClip> addCardClip;
    // Turns the card over: a scale on x from the edge to the full face.
    ObjectRef<TweenCurveScale> flip;
    // A fighter's picture by its resource path.
    std::function<std::shared_ptr<Sprite>(const std::string& path)> pictureSource;

    // The card's place in the pop-up.
    int itemIndex = 0;
    FindChestInfo chestInfo;
    // The gold picture, from the goods pool.
    ObjectRef<GameObject> createGoods;
    // The running card count-up.
    RoutineHandle addAmountCo;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIItem_ChestReward>(*this);
    }

    // Deals the card face down with reward `info`.
    void SetInfo(int index, const FindChestInfo& info);
    // The card's button: while it can be picked, tells the pop-up.
    void OnSelect();
    // Picked: turned over, and its reward granted at once.
    void Select();
    // For a card not picked: face down (`enable`) or turned over to show
    // what it held.
    void ShowSelect(bool enable);
    bool IsSelected() const;

protected:
    void OnCloned(const CloneMap& map) override;

private:
    // The fighter's cards shown as on a fighter's slot.
    void ShowCards(int cards);
    Routine Attach(int prevAmount, int addAmount);
    void Flip();
};

}  // namespace gemfall
