/*
 * Holds the music and channel-picking logic common to all devices, and the silent device that only
 * keeps time. Play looks for a free channel and PlayOn starts the sound there, returning a voice
 * made of channel and generation. Later calls on a voice go through Find, which ignores voices
 * whose sound has ended or been replaced. In the silent device a channel is busy exactly while it
 * holds a clip, so ending a sound means resetting that pointer.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace gemfall {

void AudioDevice::PlayMusic(const std::shared_ptr<const AudioClip>& clip) {
    // A null or empty clip halts the old music and leaves an invalid voice.
    music_ = PlayOn(kMusicChannel, clip, true, musicVolume_);
}

void AudioDevice::StopMusic() {
    Stop(music_);
    music_ = {};
}

void AudioDevice::SetMusicVolume(float volume) {
    // The volume is stored even when no music plays, so the next PlayMusic starts with it.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    SetVolume(music_, musicVolume_);
}

void NullAudioDevice::Update() {
    const double delta = Time::unscaledDeltaTime();
    for (Channel& channel : channels_) {
        if (!channel.clip) {
            continue;
        }
        // Cleared before the pause test, so a sound started during a pause spends its free frame
        // then, not after it.
        if (channel.fresh) {
            channel.fresh = false;
            continue;
        }
        if (paused_ || channel.paused || channel.loop) {
            continue;
        }
        // With 0.1 s frames, a 0.1 s clip survives the first Update as fresh and ends in the
        // second.
        channel.elapsed += delta;
        // Float frame steps add up a hair short of an exact length.
        if (channel.elapsed + 1e-6 >= channel.clip->length()) {
            channel.clip.reset();
        }
    }
}

AudioVoice AudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, bool loop,
                             float volume) {
    if (!clip || clip->empty()) {
        return {};
    }
    for (int i = 0; i < kChannelCount; ++i) {
        if (i != kMusicChannel && IsChannelFree(i)) {
            // Finding a free channel rearms the warning for the next time all are taken.
            warnedBusy_ = false;
            return PlayOn(i, clip, loop, volume);
        }
    }
    if (!warnedBusy_) {
        warnedBusy_ = true;
        Log::Warning("All ", kChannelCount - 1, " sound channels are busy; '", clip->name(),
                     "' is not played");
    }
    return {};
}

bool NullAudioDevice::IsChannelFree(int channel) const {
    return !channels_[channel].clip;
}

AudioVoice NullAudioDevice::PlayOn(int channel, const std::shared_ptr<const AudioClip>& clip,
                                   bool loop, float volume) {
    Channel& target = channels_[channel];
    // Released before the clip is checked, so even a call with nothing to play halts the channel.
    target.clip.reset();
    if (!clip || clip->empty()) {
        return {};
    }
    target.clip = clip;
    target.elapsed = 0.0;
    target.volume = std::clamp(volume, 0.0f, 1.0f);
    // A new number per start makes older voices stale: after generation 7 on channel 3 is replaced
    // by 8, Find rejects {3, 7}.
    target.generation = nextGeneration_++;
    target.loop = loop;
    target.paused = false;
    target.fresh = true;
    return {channel, target.generation};
}

const NullAudioDevice::Channel* NullAudioDevice::Find(AudioVoice voice) const {
    if (voice.channel < 0 || voice.channel >= kChannelCount) {
        return nullptr;
    }
    const Channel& channel = channels_[voice.channel];
    return channel.clip && channel.generation == voice.generation ? &channel : nullptr;
}

NullAudioDevice::Channel* NullAudioDevice::Find(AudioVoice voice) {
    // Reuses the const lookup; the cast only takes off the const that as_const added to this
    // non-const object.
    return const_cast<Channel*>(std::as_const(*this).Find(voice));
}

void NullAudioDevice::Stop(AudioVoice voice) {
    if (Channel* channel = Find(voice)) {
        channel->clip.reset();
    }
}

void NullAudioDevice::SetVolume(AudioVoice voice, float volume) {
    if (Channel* channel = Find(voice)) {
        channel->volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void NullAudioDevice::SetVoicePaused(AudioVoice voice, bool paused) {
    if (Channel* channel = Find(voice)) {
        channel->paused = paused;
    }
}

bool NullAudioDevice::IsPlaying(AudioVoice voice) const {
    return Find(voice) != nullptr;
}

int NullAudioDevice::playingCount() const {
    return static_cast<int>(std::count_if(channels_.begin(), channels_.end(),
                                          [](const Channel& c) { return c.clip != nullptr; }));
}

void NullAudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float NullAudioDevice::GetChannelVolume(int channel) const {
    if (channel < 0 || channel >= kChannelCount || !channels_[channel].clip) {
        return 0.0f;
    }
    // A sound at 0.5 under a master volume of 0.5 gives 0.25.
    return channels_[channel].volume * masterVolume_;
}

}  // namespace gemfall
