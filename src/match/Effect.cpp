/*
 * Plays the particle systems of the direct children as one effect and counts down to handing it
 * back to the pool. StartPlay sets the countdown from the longest duration, Update runs it, and
 * StopPlay or OnDisable cancels it.
 */
#include "match/Effect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace gemfall {

std::unique_ptr<Component> Effect::Clone() const {
    auto copy = std::make_unique<Effect>(*this);
    copy->returning_ = false;
    copy->elapsed_ = 0.0f;
    return copy;
}

void Effect::StartPlay(bool destroyAuto) {
    float longest = 0.0f;
    const Transform& root = transform();
    for (int i = 0; i < root.childCount(); ++i) {
        if (auto* system = root.GetChild(i).gameObject().GetComponent<ParticleSystem>()) {
            system->Play();
            longest = std::max(longest, system->duration);
        }
    }
    // Without a child system of positive duration no countdown starts, so the caller has to return
    // the effect.
    returning_ = longest > 0.0f && destroyAuto;
    duration_ = longest;
    elapsed_ = 0.0f;
}

void Effect::StopPlay() {
    returning_ = false;
    const Transform& root = transform();
    for (int i = 0; i < root.childCount(); ++i) {
        if (auto* system = root.GetChild(i).gameObject().GetComponent<ParticleSystem>()) {
            system->Stop();
            system->Clear();
        }
    }
}

bool Effect::ParticlesDone() const {
    const Transform& root = transform();
    for (int i = 0; i < root.childCount(); ++i) {
        const auto* system = root.GetChild(i).gameObject().GetComponent<ParticleSystem>();
        // Looping systems are left out, since they keep emitting and could hold the effect back
        // for good.
        if (system != nullptr && !system->loop && system->particleCount() > 0) {
            return false;
        }
    }
    return true;
}

void Effect::Update() {
    if (!returning_) {
        return;
    }
    // Particles live on scaled time, so the count-down does too.
    elapsed_ += Time::deltaTime();
    // With durations of 0.5 and 2 seconds nothing happens before 2 seconds; after that, remaining
    // particles still delay the return.
    if (elapsed_ < duration_ || !ParticlesDone()) {
        return;
    }
    returning_ = false;
    if (EffectManager* manager = EffectManager::instance()) {
        manager->ReturnEffect(*this);
    }
}

void Effect::OnDisable() {
    returning_ = false;
}

}  // namespace gemfall
