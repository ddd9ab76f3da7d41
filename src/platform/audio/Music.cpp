/*
 * Forwards music requests to the current engine's audio device, which holds the track and its
 * volume; no state is kept here, so every call needs a current engine.
 */
#include "platform/audio/Music.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace gemfall {

void Music::Play(const std::shared_ptr<AudioClip>& clip) {
    AudioDevice& device = Engine::Current().audio();
    if (!clip) {
        device.StopMusic();
        return;
    }
    if (clip->empty()) {
        Log::Warning("Music '", clip->name(), "' has no samples; the music stops");
    }
    // An empty clip gets here too, after its warning: only null returns early.
    device.PlayMusic(clip);
}

void Music::Stop() {
    Engine::Current().audio().StopMusic();
}

bool Music::isPlaying() {
    return Engine::Current().audio().IsMusicPlaying();
}

void Music::SetVolume(float volume) {
    Engine::Current().audio().SetMusicVolume(volume);
}

float Music::volume() {
    return Engine::Current().audio().musicVolume();
}

}  // namespace gemfall
