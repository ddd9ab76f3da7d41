/*
 * Plays clips on SDL_mixer channels and hands out voices, a channel number plus a generation,
 * through which later calls reach the sound. PlayOn takes a mixer chunk from the cache, starts it
 * and records the clip in the channel; a channel counts as busy exactly while it holds a clip.
 * Update has to run regularly, since it notices sounds that ended and then frees chunks no longer
 * needed. Per-voice and device-wide pause are stored apart, so lifting one does not undo the
 * other. If start-up fails, calls go to a null device instead.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace gemfall {
namespace {

// Small enough for a prompt hit sound, large enough not to starve on a busy
// frame.
constexpr int kBufferFrames = 1024;

}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Sound is off: SDL audio could not start (", SDL_GetError(), ")");
        // quitAudioAtEnd_ stays false here: the subsystem did not start, so the destructor has
        // nothing to quit.
        fallback_ = std::make_unique<NullAudioDevice>();
        return;
    }
    // No format changes allowed: SDL converts to the device, so clips are
    // always mixed as 44100 Hz 16-bit stereo.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) !=
        0) {
        Log::Warning("Sound is off: no audio device could be opened (", Mix_GetError(), ")");
        // SDL's audio shutdown waits for its device-watching thread, up to a
        // tenth of a second: left to the end of the game, not in front of the
        // first frame.
        quitAudioAtEnd_ = true;
        fallback_ = std::make_unique<NullAudioDevice>();
        return;
    }
    // Mix_Pause stamps a channel with the tick count, and a stamp of 0 reads
    // as "not paused": a pause in SDL's first millisecond would be lost.
    while (SDL_GetTicks() == 0) {
        SDL_Delay(1);
    }
    // OGG decoding is optional: WAV clips and procedural sounds still play.
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannelCount);
    // Keeps the channels up to and including the music channel out of the mixer's own choice of a
    // free channel.
    Mix_ReserveChannels(kMusicChannel + 1);
    Log::Info("Sound through SDL_mixer on the '", SDL_GetCurrentAudioDriver(), "' driver, ",
              kChannelCount, " channels");
}

SdlAudioDevice::~SdlAudioDevice() {
    if (fallback_) {
        if (quitAudioAtEnd_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        return;
    }
    // The order matters: channels are silenced first, chunks are freed while the mixer is still
    // open, and the cache lets go of the samples they point to only after that.
    Mix_HaltChannel(-1);
    for (Channel& channel : channels_) {
        channel.clip.reset();
    }
    for (auto& [clip, entry] : chunks_) {
        Mix_FreeChunk(entry.chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Update() {
    if (fallback_) {
        fallback_->Update();
        return;
    }
    for (int i = 0; i < kChannelCount; ++i) {
        // Mix_Playing also reports a paused channel as playing, so a frozen sound keeps its clip.
        // Channels let go of their clips before ReleaseUnusedChunks runs, so a finished sound's
        // chunk can be freed in the same pass.
        if (channels_[i].clip && Mix_Playing(i) == 0) {
            channels_[i].clip.reset();
        }
    }
    ReleaseUnusedChunks();
}

void SdlAudioDevice::ReleaseUnusedChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        // A count of 1 means the cache entry is the last owner: no channel and no outside holder
        // has the clip. The chunk is freed before the entry, which owns the samples it points to.
        if (it->second.clip.use_count() == 1) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

Mix_Chunk* SdlAudioDevice::GetChunk(const std::shared_ptr<const AudioClip>& clip) {
    // The raw address works as a key because the entry holds the clip: while it is cached, no
    // other clip can be allocated at that address.
    if (const auto found = chunks_.find(clip.get()); found != chunks_.end()) {
        return found->second.chunk;
    }
    Chunk entry;
    entry.clip = clip;
    const std::int16_t* data = clip->samples().data();
    std::size_t count = clip->samples().size();
    // The mixer takes the buffer as it is, without conversion, so mono has to be doubled for the
    // stereo output: 100 samples become 200 values, or 400 bytes.
    if (clip->channels() == 1) {
        entry.stereo.reserve(count * 2);
        for (const std::int16_t sample : clip->samples()) {
            entry.stereo.push_back(sample);
            entry.stereo.push_back(sample);
        }
        data = entry.stereo.data();
        count = entry.stereo.size();
    }
    // The mixer only reads the buffer; the entry keeps it alive as long as the
    // chunk.
    entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(data)),
                                    static_cast<Uint32>(count * sizeof(std::int16_t)));
    if (entry.chunk == nullptr) {
        Log::Error("Sound '", clip->name(), "' could not be handed to the mixer: ", Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = entry.chunk;
    // Moving the entry hands over the vector's buffer without relocating the samples, so the
    // pointer inside the chunk stays valid.
    chunks_.emplace(clip.get(), std::move(entry));
    return chunk;
}

bool SdlAudioDevice::IsChannelFree(int channel) const {
    return fallback_ ? fallback_->IsChannelFree(channel) : !channels_[channel].clip;
}

AudioVoice SdlAudioDevice::PlayOn(int channel, const std::shared_ptr<const AudioClip>& clip,
                                  bool loop, float volume) {
    if (fallback_) {
        return fallback_->PlayOn(channel, clip, loop, volume);
    }
    Channel& target = channels_[channel];
    // The old sound is cut before the new clip is looked at, so a null or empty clip leaves the
    // channel silent and free.
    if (target.clip) {
        Mix_HaltChannel(channel);
        target.clip.reset();
    }
    if (!clip || clip->empty()) {
        return {};
    }
    Mix_Chunk* chunk = GetChunk(clip);
    if (chunk == nullptr) {
        return {};
    }
    target.volume = std::clamp(volume, 0.0f, 1.0f);
    target.paused = false;
    // Set before the start, because the mixer channel still has the level of its previous sound.
    ApplyVolume(channel);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Error("Sound '", clip->name(), "' could not start: ", Mix_GetError());
        return {};
    }
    // A newly started channel runs even if the others were paused, so a device-wide pause has to
    // be applied to it again.
    if (paused_) {
        Mix_Pause(channel);
    }
    // Filled in only after a successful start, so a failure leaves the channel free. The new
    // generation makes voices of earlier sounds on this channel stale.
    target.clip = clip;
    target.generation = nextGeneration_++;
    return {channel, target.generation};
}

const SdlAudioDevice::Channel* SdlAudioDevice::Find(AudioVoice voice) const {
    if (voice.channel < 0 || voice.channel >= kChannelCount) {
        return nullptr;
    }
    const Channel& channel = channels_[voice.channel];
    // If generation 6 replaced generation 5 on channel 3, the voice {3, 5} finds nothing, and its
    // owner cannot stop or change the newer sound.
    return channel.clip && channel.generation == voice.generation ? &channel : nullptr;
}

SdlAudioDevice::Channel* SdlAudioDevice::Find(AudioVoice voice) {
    return const_cast<Channel*>(std::as_const(*this).Find(voice));
}

void SdlAudioDevice::ApplyVolume(int channel) {
    // Voice volume 0.5 under master volume 0.5 gives 0.25, which is 32 on the mixer's scale of 0
    // to 128.
    const float level = channels_[channel].volume * masterVolume_;
    Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::Stop(AudioVoice voice) {
    if (fallback_) {
        fallback_->Stop(voice);
        return;
    }
    if (Channel* channel = Find(voice)) {
        Mix_HaltChannel(voice.channel);
        channel->clip.reset();
    }
}

void SdlAudioDevice::SetVolume(AudioVoice voice, float volume) {
    if (fallback_) {
        fallback_->SetVolume(voice, volume);
        return;
    }
    if (Channel* channel = Find(voice)) {
        channel->volume = std::clamp(volume, 0.0f, 1.0f);
        ApplyVolume(voice.channel);
    }
}

void SdlAudioDevice::SetVoicePaused(AudioVoice voice, bool paused) {
    if (fallback_) {
        fallback_->SetVoicePaused(voice, paused);
        return;
    }
    if (Channel* channel = Find(voice)) {
        // The flag is recorded even during a device-wide pause. Unpausing a voice then leaves it
        // frozen for now, and SetPaused(false) resumes it later.
        channel->paused = paused;
        if (paused) {
            Mix_Pause(voice.channel);
        } else if (!paused_) {
            Mix_Resume(voice.channel);
        }
    }
}

bool SdlAudioDevice::IsPlaying(AudioVoice voice) const {
    // A sound that ended by itself still counts until Update drops its clip; a paused one counts
    // as well.
    return fallback_ ? fallback_->IsPlaying(voice) : Find(voice) != nullptr;
}

int SdlAudioDevice::playingCount() const {
    if (fallback_) {
        return fallback_->playingCount();
    }
    return static_cast<int>(std::count_if(channels_.begin(), channels_.end(),
                                          [](const Channel& c) { return c.clip != nullptr; }));
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (fallback_) {
        fallback_->SetPaused(paused);
        return;
    }
    paused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    // Voices paused on their own stay frozen when the device-wide pause ends.
    for (int i = 0; i < kChannelCount; ++i) {
        if (channels_[i].clip && !channels_[i].paused) {
            Mix_Resume(i);
        }
    }
}

bool SdlAudioDevice::IsPaused() const {
    return fallback_ ? fallback_->IsPaused() : paused_;
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    if (fallback_) {
        fallback_->SetMasterVolume(volume);
        return;
    }
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (int i = 0; i < kChannelCount; ++i) {
        // Idle channels are set too; PlayOn sets the level again before it starts a sound there.
        ApplyVolume(i);
    }
}

float SdlAudioDevice::masterVolume() const {
    return fallback_ ? fallback_->masterVolume() : masterVolume_;
}

std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless) {
    if (headless) {
        return std::make_unique<NullAudioDevice>();
    }
    return std::make_unique<SdlAudioDevice>();
}

}  // namespace gemfall
