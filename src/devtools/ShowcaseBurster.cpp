/*
 * Runs one endless routine that emits a batch of particles and plays the sound at half volume,
 * then sleeps for the interval.
 */
#include "devtools/ShowcaseBurster.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"

namespace gemfall {

void ShowcaseBurster::Start() {
    StartRoutine(Burst());
}

Routine ShowcaseBurster::Burst() {
    // Bursters set up together go off at different moments.
    co_await WaitSeconds(Random::Range(0.0f, interval));
    while (true) {
        // Both components are looked up again each round, so either may be missing.
        if (auto* system = gameObject().GetComponent<ParticleSystem>()) {
            system->Emit(particles);
        }
        if (auto* source = gameObject().GetComponent<AudioSource>(); source && sound) {
            source->PlayOneShot(sound, 0.5f);
        }
        co_await WaitSeconds(interval);
    }
}

}  // namespace gemfall
