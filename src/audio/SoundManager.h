#pragma once

#include <memory>
#include <vector>

#include "core/SceneSingleton.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class AudioClip;
class AudioSource;

// Background music and every short sound of the game. Effect sounds go through
// two small fixed pools of players, the player's own and a quieter one for
// everybody else, so a crowded fight never stacks more than a few sounds.
class SoundManager final : public SceneSingleton<SoundManager> {
public:
    // Set in the scene.
    std::shared_ptr<AudioClip> BGSoundLobby;
    std::shared_ptr<AudioClip> BGSoundPlay;
    ObjectRef<AudioSource> BGPlayer;
    std::shared_ptr<AudioClip> ButtonClick;
    // Plays interface clicks.
    ObjectRef<AudioSource> SoundPlayer01;
    // Sizes of the player's pool and of the others' pool.
    int EffectSoundCountMy = 3;
    int EffectSoundCountOther = 3;
    std::shared_ptr<AudioClip> SoundRevive;
    std::shared_ptr<AudioClip> SoundDie;
    std::shared_ptr<AudioClip> SoundGetGem;
    // Volume of the others' pool in percent.
    int ememySoundVolume = 0;
    // Free players, first to be taken at the front.
    std::vector<ObjectRef<AudioSource>> audioSourcePoolMy;
    std::vector<ObjectRef<AudioSource>> audioSourcePoolOthers;

    std::unique_ptr<Component> Clone() const override;

    // Lobby or match music on BGPlayer, looping, from its beginning.
    void PlayBGLobby();
    void PlayBGPlay();
    void StopBG();
    void PlayButtonClick();
    // Index 0 is the player's own fighter and uses its pool; any other index
    // uses the others' pool. Dropped when every player of the pool is busy.
    void PlayEffectSound(const std::shared_ptr<AudioClip>& clip, int playerIndex);
    void PlayPlayerGetGem(int playerIndex);
    void PlayPlayerRevive(int playerIndex);
    void PlayPlayerDie(int playerIndex);

    // The profile's sound setting: 1 is off and pauses every sound and the
    // music, 0 resumes them.
    static void ApplySoundState(int soundState);

protected:
    void Start() override;
    void Update() override;
    void OnCloned(const CloneMap& map) override;

private:
    // A player lent out until its clip has played through.
    struct BusyPlayer {
        ObjectRef<AudioSource> player;
        double freeAt = 0.0;
        bool own = false;
    };

    // The players of both pools, made once.
    void MakePools();
    void PlayBG(const std::shared_ptr<AudioClip>& clip);
    AudioSource& MakePlayer(const char* name, float volume);

    std::vector<BusyPlayer> busy_;
    bool poolsMade_ = false;
};

}  // namespace gemfall
