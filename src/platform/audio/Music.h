#pragma once

#include <memory>

namespace gemfall {

class AudioClip;

// The one music track: loops on the device's music channel until stopped or
// replaced, under the listener's pause and volume like every other sound.
class Music {
public:
    // Replaces the track; null just stops it.
    static void Play(const std::shared_ptr<AudioClip>& clip);
    static void Stop();
    static bool isPlaying();
    // 0..1, kept for the next track too.
    static void SetVolume(float volume);
    static float volume();
};

}  // namespace gemfall
