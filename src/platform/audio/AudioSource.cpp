/*
 * Turns play, pause and volume requests on one component into calls on the engine's audio device,
 * keeping only voice handles for the sounds it started. Play fills the main handle and PlayOneShot
 * one of the one-shot slots; volume, pause and stop then walk those same handles. Enabling may
 * start the clip through Play, and disabling goes through Stop, which also clears the pause.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace gemfall {
namespace {

AudioDevice& Device() {
    return Engine::Current().audio();
}

}  // namespace

// The voice handles, one-shot scales and pause flag are left at their defaults, so the copy cannot
// stop or change sounds the original started.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_) {}

std::unique_ptr<Component> AudioSource::Clone() const {
    return std::make_unique<AudioSource>(*this);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    // Settings can be changed while there is no engine; the stored values are then picked up by
    // the next Play.
    if (!Engine::HasCurrent()) {
        return;
    }
    AudioDevice& device = Device();
    device.SetVolume(main_, EffectiveVolume());
    for (int i = 0; i < kOneShotCount; ++i) {
        // A one-shot keeps its own scale: source volume 0.5 and scale 0.5 send 0.25.
        device.SetVolume(oneShots_[i], EffectiveVolume() * oneShotScales_[i]);
    }
}

void AudioSource::SetVoicesPaused(bool paused) {
    AudioDevice& device = Device();
    device.SetVoicePaused(main_, paused);
    for (const AudioVoice voice : oneShots_) {
        device.SetVoicePaused(voice, paused);
    }
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '", gameObject().name(), "' cannot play while disabled");
        return;
    }
    if (!clip_ || clip_->empty()) {
        Log::Warning("AudioSource on '", gameObject().name(), "' has no clip to play");
        return;
    }
    AudioDevice& device = Device();
    device.Stop(main_);
    // The old main sound is stopped before the pause is lifted, so it is not resumed for a moment.
    // Frozen one-shots do go on from here.
    if (paused_) {
        paused_ = false;
        SetVoicesPaused(false);
    }
    main_ = device.Play(clip_, loop_, EffectiveVolume());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '", gameObject().name(), "' cannot play while disabled");
        return;
    }
    if (!clip || clip->empty()) {
        Log::Warning("AudioSource on '", gameObject().name(), "' got no clip for a one-shot");
        return;
    }
    AudioDevice& device = Device();
    if (paused_) {
        paused_ = false;
        SetVoicesPaused(false);
    }
    // A free slot if there is one, else the one after the last taken, whose
    // sound is the oldest still tracked.
    int slot = -1;
    for (int i = 0; i < kOneShotCount; ++i) {
        if (!device.IsPlaying(oneShots_[i])) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        slot = nextOneShot_;
        device.Stop(oneShots_[slot]);
    }
    // Wraps around: after slot 7 the next to give way is slot 0.
    nextOneShot_ = (slot + 1) % kOneShotCount;
    const float scale = std::max(volumeScale, 0.0f);
    // Remembered so that a later ApplyVolume keeps this sound's ratio to the source volume. A
    // negative scale becomes 0.
    oneShotScales_[slot] = scale;
    oneShots_[slot] = device.Play(clip, false, EffectiveVolume() * scale);
}

void AudioSource::Stop() {
    if (!Engine::HasCurrent()) {
        return;
    }
    AudioDevice& device = Device();
    device.Stop(main_);
    main_ = {};
    for (AudioVoice& voice : oneShots_) {
        device.Stop(voice);
        voice = {};
    }
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) {
        return;
    }
    paused_ = true;
    SetVoicesPaused(true);
}

void AudioSource::UnPause() {
    if (!paused_) {
        return;
    }
    paused_ = false;
    SetVoicesPaused(false);
}

bool AudioSource::isPlaying() const {
    if (paused_ || !Engine::HasCurrent()) {
        return false;
    }
    AudioDevice& device = Device();
    if (device.IsPlaying(main_)) {
        return true;
    }
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&device](AudioVoice voice) { return device.IsPlaying(voice); });
}

void AudioSource::OnEnable() {
    // Without the clip check, a source with no clip would log Play's warning whenever it is
    // enabled.
    if (playOnAwake_ && clip_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace gemfall
