#pragma once

#include "match/EffectManager.h"
#include "platform/core/Component.h"

namespace gemfall {

// The root of an effect object: plays the particle systems of its direct
// children and, when asked to, hands itself back to the EffectManager once
// they are done.
class Effect final : public Component {
public:
    using EffectType = EffectManager::EffectType;

    EffectType effectType = EffectType::None;
    // Set on the template; nothing reads it.
    float selfDestroyTime = 0.0f;

    std::unique_ptr<Component> Clone() const override;

    // Plays every child's particle system. With `destroyAuto` the effect
    // returns itself after the longest of their durations, as soon as the
    // particles it emitted have died out.
    void StartPlay(bool destroyAuto);
    EffectType GetEffectType() const { return effectType; }
    void SetEffectType(EffectType type) { effectType = type; }

    // Stops every child's particle system and removes its particles, so the
    // next use starts clean wherever it is placed.
    void StopPlay();

    // A StartPlay(true) is counting down to the return.
    bool isReturning() const { return returning_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    // The non-looping systems among the children have no live particle left.
    bool ParticlesDone() const;

    bool returning_ = false;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
};

}  // namespace gemfall
