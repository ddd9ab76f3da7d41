/*
 * Passes the global pause and master volume to the current engine's audio device, looked up at
 * each call, keeping no state here.
 */
#include "platform/audio/AudioListener.h"

#include "platform/core/Engine.h"

namespace gemfall {

void AudioListener::SetPause(bool paused) {
    Engine::Current().audio().SetPaused(paused);
}

bool AudioListener::IsPaused() {
    return Engine::Current().audio().IsPaused();
}

void AudioListener::SetVolume(float volume) {
    Engine::Current().audio().SetMasterVolume(volume);
}

float AudioListener::volume() {
    return Engine::Current().audio().masterVolume();
}

}  // namespace gemfall
