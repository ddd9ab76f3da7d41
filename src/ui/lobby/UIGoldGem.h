#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

class AudioClip;
class AudioSource;
class GameObject;
class Text;
class UINumericChange;
class UISparkBurst;

// The gold counter of the global bar: the player's gold, counting to each
// new amount while on screen, and a notice of the last change for a few
// seconds, with sparks and a sound when gold was won.
class UIGoldGem final : public Component {
public:
    // Seconds a change's notice stays up.
    static constexpr float kNoticeSeconds = 5.0f;

    // Set by the scene.
    // The panel holding the counter.
    ObjectRef<GameObject> Gold;
    // The counting number.
    ObjectRef<UINumericChange> Text_Gold;
    // The notice of the last change and its text.
    ObjectRef<GameObject> AddGold;
    ObjectRef<Text> Text_AddGold;
    // The coin; gold won flies to it.
    ObjectRef<GameObject> Icon_Gold;
    ObjectRef<UISparkBurst> Get_GoldEffect;
    std::shared_ptr<AudioClip> GetGoldSound;
    // Added to the counter's own object when it wakes, if the scene gave none.
    ObjectRef<AudioSource> sound;
    // Set while the lobby layout is on.
    bool enable = false;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<UIGoldGem>(*this); }

    // Counts to `amount` while the counter is on screen, else writes it.
    void SetGold(int amount);
    // Shows the profile's gold and the change `addAmount` ("+50", "-50");
    // a gain also sparks and sounds. The notice hides after kNoticeSeconds
    // when the counter is on screen.
    void RefreshGold(int addAmount);
    // Shows the gold panel when `gold`; `rank` is not used.
    void Show(bool rank, bool gold);
    void SetEnable(bool flag) { enable = flag; }
    GameObject* GetIconGold() const { return Icon_Gold.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    Routine WaitDisableEffect();
    void HideNotice();
};

}  // namespace gemfall
