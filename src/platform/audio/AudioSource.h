#pragma once

#include <array>
#include <memory>
#include <utility>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace gemfall {

class AudioClip;

// Plays clips from a game object: one main sound (`clip`, looping or not) and
// up to eight overlapping one-shots. Disabling or destroying the component
// stops all of them; a copy made by Instantiate has the settings and nothing
// playing.
class AudioSource final : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    std::unique_ptr<Component> Clone() const override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Clip and loop take effect at the next Play.
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    // 0..1; reaches the sounds already playing.
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Play whenever the component becomes enabled and active.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts `clip` from its beginning, replacing the main sound (one-shots go
    // on). Logged and ignored without a clip or while inactive.
    void Play();
    // Plays `clip` once over whatever plays, at volume times `volumeScale`;
    // `clip()` stays as it is.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // Stops the main sound and the one-shots.
    void Stop();
    // Freezes the main sound and the one-shots where they are, until UnPause.
    void Pause();
    void UnPause();
    // Something of this source is sounding (not while paused on its own; the
    // global pause does not change it).
    bool isPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // One-shots tracked at once; an older one is stopped to make room.
    static constexpr int kOneShotCount = 8;

    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
    // Sends the volume to every sound of this source.
    void ApplyVolume();
    void SetVoicesPaused(bool paused);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;

    AudioVoice main_;
    std::array<AudioVoice, kOneShotCount> oneShots_;
    std::array<float, kOneShotCount> oneShotScales_{};
    // Slot the next one-shot replaces when none is free.
    int nextOneShot_ = 0;
    bool paused_ = false;
};

}  // namespace gemfall
