/*
 * Drives the music track of the current engine's audio device and keeps no state of its own, so
 * each call needs a current engine.
 */
#include "platform/Music.h"

#include "platform/AudioClip.h"
#include "platform/Engine.h"

namespace gemfall {

void Music::Play(const std::shared_ptr<AudioClip>& clip) {
    AudioDevice& device = Engine::Current().audio();
    // A null clip asks for silence, so it stops the music.
    if (!clip) {
        device.StopMusic();
        return;
    }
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
