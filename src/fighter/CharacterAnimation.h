#pragma once

#include <memory>
#include <vector>

#include "fighter/CharacterAnimType.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Animation;
class AnimationClip;
class GameObject;

// The model's clips in CharacterAnimType order over its Animation player.
// When it wakes it gives the player its own copies of the clips, each with an
// "OnAnimEnd" event at its full length unless it had one, so the fighter hears
// the end of every clip.
class CharacterAnimation final : public Component {
public:
    static constexpr const char* kEndEvent = "OnAnimEnd";

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<CharacterAnimation>(*this);
    }

    // Where a weapon is held and where its effect shows; nothing reads them.
    ObjectRef<GameObject> weaponDummy;
    ObjectRef<GameObject> weaponEffectDummy;
    // Set on the template, in CharacterAnimType order; a gap is null.
    std::vector<std::shared_ptr<const AnimationClip>> animation;
    // The clips the player knows, built on waking; same order and gaps.
    std::vector<std::shared_ptr<const AnimationClip>> animList;
    int currrentAnimIndex = 0;

    GameObject* GetWeaponDummy() const { return weaponDummy.Get(); }
    GameObject* GetWeaponEffectDummy() const { return weaponEffectDummy.Get(); }

    // Clip `animIndex` from its start at `speed`.
    void Play(int animIndex, float speed);
    void Play(CharacterAnimType type, float speed) { Play(static_cast<int>(type), speed); }
    // Clip `animIndex` from `prevTime` on.
    void ChangeAnimation(int animIndex, float prevTime);
    void SetSpeed(float speed);
    float GetAnimCurrentTime(int animIndex);
    // Index of the clip playing, or -1.
    int GetPlayingIndex() const;

protected:
    void Awake() override;

private:
    Animation* Player() const;
    const AnimationClip* Clip(int animIndex) const;
};

}  // namespace gemfall
