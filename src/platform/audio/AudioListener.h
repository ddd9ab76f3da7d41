#pragma once

namespace gemfall {

// What the player hears, as a whole: the global pause and volume of every
// sound and the music.
class AudioListener {
public:
    // Freezes every sound and the music where they are; false resumes them.
    static void SetPause(bool paused);
    static bool IsPaused();
    // 0..1 over everything.
    static void SetVolume(float volume);
    static float volume();
};

}  // namespace gemfall
