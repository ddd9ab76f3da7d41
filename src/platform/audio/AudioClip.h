#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gemfall {

// A sound held in memory: interleaved signed 16-bit samples at the mixer's
// rate, one or two channels. Immutable once made, shared by every source and
// template copy that plays it.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // `samples` is interleaved when `channels` is 2; a buffer at another
    // `sampleRate` is resampled to kSampleRate. Null (and a log line) when the
    // channel count or the rate is unusable.
    static std::shared_ptr<AudioClip> FromSamples(std::string name,
                                                  std::vector<std::int16_t> samples,
                                                  int channels = 1, int sampleRate = kSampleRate);
    // WAV always; OGG and the mixer's other formats once the SDL audio device
    // is open (the mixer's decoders need it). Null, with a log line naming the
    // file, when it is missing, unreadable or corrupt.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return static_cast<float>(frameCount()) / kSampleRate; }
    int channels() const { return channels_; }
    // Samples per channel.
    int frameCount() const { return static_cast<int>(samples_.size()) / channels_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    bool empty() const { return samples_.empty(); }

private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels)
        : name_(std::move(name)), samples_(std::move(samples)), channels_(channels) {}

    std::string name_;
    std::vector<std::int16_t> samples_;
    int channels_;
};

}  // namespace gemfall
