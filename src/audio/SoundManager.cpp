/*
 * Plays music, button clicks and effect sounds. Effects borrow an audio source from one of two
 * pools, the player's own or the others'; PlayEffectSound notes in busy_ when the clip ends, and
 * Update hands the source back after that. Music and clicks use fixed players outside the pools.
 */
#include "audio/SoundManager.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace gemfall {

// The member-wise copy would otherwise share the original's pooled players and lend them a second
// time.
std::unique_ptr<Component> SoundManager::Clone() const {
    auto copy = std::make_unique<SoundManager>(*this);
    // A copy makes its own players when it starts.
    copy->audioSourcePoolMy.clear();
    copy->audioSourcePoolOthers.clear();
    copy->busy_.clear();
    copy->poolsMade_ = false;
    return copy;
}

// The copied references still name the original's players until they are remapped here.
void SoundManager::OnCloned(const CloneMap& map) {
    BGPlayer = map.Remap(BGPlayer);
    SoundPlayer01 = map.Remap(SoundPlayer01);
}

void SoundManager::Start() {
    MakePools();
}

AudioSource& SoundManager::MakePlayer(const char* name, float volume) {
    GameObject& object = GameObject::Create(name, &transform());
    AudioSource& player = object.AddComponent<AudioSource>();
    player.SetPlayOnAwake(false);
    player.SetLoop(false);
    player.SetVolume(volume);
    return player;
}

// Runs from Start and also from PlayEffectSound, so an effect requested before Start finds its
// players; the flag makes later calls do nothing.
void SoundManager::MakePools() {
    if (poolsMade_) {
        return;
    }
    poolsMade_ = true;
    // A negative count is treated as no players.
    const int own = std::max(0, EffectSoundCountMy);
    const int others = std::max(0, EffectSoundCountOther);
    // The setting is a percentage: 40 becomes 0.4, and 150 is capped at 1.
    const float othersVolume =
        std::clamp(static_cast<float>(ememySoundVolume) / 100.0f, 0.0f, 1.0f);
    audioSourcePoolMy.reserve(audioSourcePoolMy.size() + static_cast<std::size_t>(own));
    audioSourcePoolOthers.reserve(audioSourcePoolOthers.size() + static_cast<std::size_t>(others));
    for (int i = 0; i < own; ++i) {
        audioSourcePoolMy.emplace_back(MakePlayer("EffectSoundMy", 1.0f));
    }
    for (int i = 0; i < others; ++i) {
        audioSourcePoolOthers.emplace_back(MakePlayer("EffectSoundOther", othersVolume));
    }
    // Every player can be out at once; lending never allocates.
    busy_.reserve(audioSourcePoolMy.size() + audioSourcePoolOthers.size());
}

void SoundManager::Update() {
    // Sounds play in unscaled time, so a player comes back on the same clock
    // even while the game is slowed or frozen.
    const double now = Time::unscaledTime();
    // The index advances only past entries that stay, since erasing moves the next one into the
    // current place.
    for (std::size_t i = 0; i < busy_.size();) {
        if (busy_[i].freeAt > now) {
            ++i;
            continue;
        }
        auto& pool = busy_[i].own ? audioSourcePoolMy : audioSourcePoolOthers;
        // A player destroyed while lent is dropped from the list without going back, so its pool
        // shrinks by one.
        if (busy_[i].player) {
            pool.push_back(busy_[i].player);
        }
        busy_.erase(busy_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void SoundManager::PlayBG(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* player = BGPlayer.Get();
    if (player == nullptr) {
        Log::Warning("SoundManager has no music player");
        return;
    }
    if (!clip) {
        Log::Warning("SoundManager has no music clip; the music stops");
        player->Stop();
        return;
    }
    player->SetClip(clip);
    player->SetLoop(true);
    player->Play();
}

void SoundManager::PlayBGLobby() {
    PlayBG(BGSoundLobby);
}

void SoundManager::PlayBGPlay() {
    PlayBG(BGSoundPlay);
}

void SoundManager::StopBG() {
    if (AudioSource* player = BGPlayer.Get()) {
        player->Stop();
    }
}

void SoundManager::PlayButtonClick() {
    AudioSource* player = SoundPlayer01.Get();
    if (player == nullptr || !ButtonClick) {
        Log::Warning("SoundManager has no click player or click clip");
        return;
    }
    player->PlayOneShot(ButtonClick);
}

// Index 0 uses the player's own pool, any other index the shared one.
void SoundManager::PlayEffectSound(const std::shared_ptr<AudioClip>& clip, int playerIndex) {
    if (!clip) {
        Log::Warning("PlayEffectSound without a clip");
        return;
    }
    MakePools();
    const bool own = playerIndex == 0;
    auto& pool = own ? audioSourcePoolMy : audioSourcePoolOthers;
    // A player destroyed under the pool is forgotten, not lent.
    while (!pool.empty() && !pool.front()) {
        pool.erase(pool.begin());
    }
    // With every player lent out, the new sound is skipped and those playing are left alone.
    if (pool.empty()) {
        return;
    }
    // Copied before the erase, which would invalidate a reference to the front element.
    const ObjectRef<AudioSource> player = pool.front();
    pool.erase(pool.begin());
    player->SetClip(clip);
    player->SetLoop(false);
    player->Play();
    // A 2-second clip started at 10.0 is due back at the first Update at or after 12.0.
    busy_.push_back({player, Time::unscaledTime() + clip->length(), own});
}

void SoundManager::PlayPlayerGetGem(int playerIndex) {
    PlayEffectSound(SoundGetGem, playerIndex);
}

void SoundManager::PlayPlayerRevive(int playerIndex) {
    PlayEffectSound(SoundRevive, playerIndex);
}

void SoundManager::PlayPlayerDie(int playerIndex) {
    PlayEffectSound(SoundDie, playerIndex);
}

// State 1 pauses the listener; every other value lets it run.
void SoundManager::ApplySoundState(int soundState) {
    AudioListener::SetPause(soundState == 1);
}

}  // namespace gemfall
