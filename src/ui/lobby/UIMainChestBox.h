#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class AudioClip;
class GameObject;
class Slider;
class Text;

// The chest box: the current chest of the chest sequence and the gauge of
// the keys that fill it.
class UIMainChestBox final : public Component {
public:
    // Set by the scene.
    // The frame the chest's picture is put in.
    ObjectRef<GameObject> goods;
    // The key gauge, 0 to 100.
    ObjectRef<Slider> gemFill;
    // "keys/needed".
    ObjectRef<Text> gemAmount;
    ObjectRef<Text> remainTime;
    // The prompt to open, kept hidden.
    ObjectRef<GameObject> openText;
    // An optional hint, hidden by SetInfo.
    ObjectRef<GameObject> guide;
    ObjectRef<Text> guideText;
    // Where won keys fly to.
    ObjectRef<GameObject> keyIcon;
    // The sound of one key reaching the gauge.
    std::shared_ptr<AudioClip> addGemClip;
    // The gauge is full: the chest can be opened.
    bool openEnable = false;
    bool waitNextOpen = false;
    // Keys that fill the current chest.
    int needKey = 0;
    // The chest's picture, from the goods pool.
    ObjectRef<GameObject> createGoods;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIMainChestBox>(*this);
    }

    // Shows the profile's current chest with `amount` keys.
    void SetInfo(int amount);
    // The chest box's button. Opening a chest is not in the game yet: a
    // notice says so.
    void OnOpenBox();
    GameObject* GetKeyIcon() const { return keyIcon.Get(); }
    bool IsOpenEnable() const { return openEnable; }

protected:
    void OnCloned(const CloneMap& map) override;
};

}  // namespace gemfall
