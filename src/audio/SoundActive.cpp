/*
 * Plays the clip on enabling, as player index 0; without a sound manager nothing happens.
 */
#include "audio/SoundActive.h"

#include "audio/SoundManager.h"

namespace gemfall {

void SoundActive::OnEnable() {
    if (!clip) {
        return;
    }
    if (SoundManager* manager = SoundManager::instance()) {
        manager->PlayEffectSound(clip, 0);
    }
}

}  // namespace gemfall
