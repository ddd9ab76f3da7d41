#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace gemfall {

// Sound through SDL_mixer: 44100 Hz, 16-bit stereo, kChannelCount channels,
// channel kMusicChannel kept for the music. It starts only SDL's audio
// subsystem, the window owns video. When no device can be opened (no sound
// card, a CI machine) it says so once and runs the null device's state
// machine instead, so the game goes on silently.
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // A real device is open (false: the silent stand-in runs).
    bool isOpen() const { return fallback_ == nullptr; }

    void Update() override;
    bool IsChannelFree(int channel) const override;
    AudioVoice PlayOn(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
                      float volume) override;
    void Stop(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;
    void SetVoicePaused(AudioVoice voice, bool paused) override;
    bool IsPlaying(AudioVoice voice) const override;
    int playingCount() const override;
    void SetPaused(bool paused) override;
    bool IsPaused() const override;
    void SetMasterVolume(float volume) override;
    float masterVolume() const override;

private:
    struct Channel {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        std::uint32_t generation = 0;
        bool paused = false;
    };
    // A clip in the mixer's format; mono clips get a stereo copy.
    struct Chunk {
        std::shared_ptr<const AudioClip> clip;
        std::vector<std::int16_t> stereo;
        Mix_Chunk* chunk = nullptr;
    };
    Channel* Find(AudioVoice voice);
    const Channel* Find(AudioVoice voice) const;
    Mix_Chunk* GetChunk(const std::shared_ptr<const AudioClip>& clip);
    void ApplyVolume(int channel);
    // Frees the chunks of clips nobody holds any more.
    void ReleaseUnusedChunks();

    std::unique_ptr<NullAudioDevice> fallback_;
    // SDL's audio started but no device opened: it is stopped with the device.
    bool quitAudioAtEnd_ = false;
    std::array<Channel, kChannelCount> channels_;
    std::unordered_map<const AudioClip*, Chunk> chunks_;
    std::uint32_t nextGeneration_ = 1;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
};

// The SDL device for a windowed run, the null device for a headless one.
std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless);

}  // namespace gemfall
