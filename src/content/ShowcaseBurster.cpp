/*
 * Emits particles and plays a sound on its own object, over and over at a fixed interval.
 */
#include "content/ShowcaseBurster.h"

#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"

namespace gemfall {

void ShowcaseBurster::Start() {
    StartRoutine(Burst());
}

Routine ShowcaseBurster::Burst() {
    // Bursters set up together go off at different moments.
    co_await WaitSeconds(Random::Range(0.0f, interval));
    while (true) {
        // Looked up at each burst, and either may be absent: an object with only one still plays
        // that one.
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
