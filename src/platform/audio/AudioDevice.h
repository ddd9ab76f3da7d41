#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace gemfall {

class AudioClip;

// One sound started on a device channel. The generation tells a handle to a
// sound that has ended apart from whatever later reuses its channel.
struct AudioVoice {
    int channel = -1;
    std::uint32_t generation = 0;

    bool valid() const { return channel >= 0; }
};

// Where sound goes: the SDL_mixer device, or nowhere in headless runs (the
// players keep their state machine all the same). Sources and the listener
// reach it through Engine::Current().audio().
//
// Music is one looping track on a channel of its own, so sources can never
// take it away and the global pause and volume apply to it as to any sound.
class AudioDevice {
public:
    static constexpr int kChannelCount = 32;
    static constexpr int kMusicChannel = 0;

    virtual ~AudioDevice() = default;

    // Once a frame: sounds that ended are reclaimed and stop counting as
    // playing.
    virtual void Update() = 0;

    // Starts `clip` on a free source channel. An invalid voice when the clip
    // is null or empty, or every channel is busy (logged once while they stay
    // busy).
    AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume);
    // No sound holds the channel.
    virtual bool IsChannelFree(int channel) const = 0;
    // Nothing happens for a voice that has already ended.
    virtual void Stop(AudioVoice voice) = 0;
    virtual void SetVolume(AudioVoice voice, float volume) = 0;
    // A voice paused on its own stays paused when the global pause ends.
    virtual void SetVoicePaused(AudioVoice voice, bool paused) = 0;
    // True from Play until the clip ended (seen by Update) or Stop; a looping
    // voice never ends by itself. Paused voices still count as playing.
    virtual bool IsPlaying(AudioVoice voice) const = 0;
    // Voices currently playing, music included.
    virtual int playingCount() const = 0;

    // Pauses every sound and the music, freezing where each one is.
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() const = 0;
    // Scales every channel, music included (0..1).
    virtual void SetMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;

    // Replaces the music with `clip`, looping, at the music volume.
    void PlayMusic(const std::shared_ptr<const AudioClip>& clip);
    void StopMusic();
    bool IsMusicPlaying() const { return IsPlaying(music_); }
    void SetMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }

    // Starts `clip` on `channel`, halting what played there (the music
    // channel included).
    virtual AudioVoice PlayOn(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
                              float volume) = 0;

private:
    AudioVoice music_;
    float musicVolume_ = 1.0f;

private:
    // The busy warning was given and no sound has started since.
    bool warnedBusy_ = false;
};

// The device of headless runs and of machines without sound: no output, the
// same state machine. A sound "plays" for its clip's length in unscaled time,
// counted from the frame after it started; the global pause and a voice's own
// pause freeze its clock.
class NullAudioDevice final : public AudioDevice {
public:
    void Update() override;
    bool IsChannelFree(int channel) const override;
    void Stop(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;
    void SetVoicePaused(AudioVoice voice, bool paused) override;
    bool IsPlaying(AudioVoice voice) const override;
    int playingCount() const override;
    void SetPaused(bool paused) override { paused_ = paused; }
    bool IsPaused() const override { return paused_; }
    void SetMasterVolume(float volume) override;
    float masterVolume() const override { return masterVolume_; }
    AudioVoice PlayOn(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
                      float volume) override;

    // Volume the channel would be mixed at (its sound's own times the
    // master), 0 when nothing plays on it. Free channels are taken in order.
    float GetChannelVolume(int channel) const;

private:
    struct Channel {
        std::shared_ptr<const AudioClip> clip;
        double elapsed = 0.0;
        float volume = 1.0f;
        std::uint32_t generation = 0;
        bool loop = false;
        bool paused = false;
        // Started during this frame: its clock runs from the next Update.
        bool fresh = false;
    };
    const Channel* Find(AudioVoice voice) const;
    Channel* Find(AudioVoice voice);

    std::array<Channel, kChannelCount> channels_;
    std::uint32_t nextGeneration_ = 1;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    // The "every channel busy" warning is given once per crowding.
};

}  // namespace gemfall
