#pragma once

namespace gemfall {

// Where sound goes: the SDL_mixer device, or nowhere in headless runs (the
// players keep their state machine all the same).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Once a frame: finished one-shots and channels are reclaimed.
    virtual void Update() = 0;
};

class NullAudioDevice final : public AudioDevice {
public:
    void Update() override {}
};

}  // namespace gemfall
