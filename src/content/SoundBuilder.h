#pragma once

#include <memory>
#include <string_view>

#include "data/JsonReader.h"

namespace gemfall {

class AudioClip;
class GameObject;
class SoundManager;
class Transform;

// Every sound of the game, synthesised when first asked for.
struct SoundSet {
    // A weapon leaving the hand.
    std::shared_ptr<AudioClip> throwWeapon;
    // A weapon striking a fighter.
    std::shared_ptr<AudioClip> hit;
    std::shared_ptr<AudioClip> getGem;
    std::shared_ptr<AudioClip> die;
    std::shared_ptr<AudioClip> revive;
    std::shared_ptr<AudioClip> buttonClick;
    // The start signal of a match.
    std::shared_ptr<AudioClip> startGame;
    // The level badge filling up.
    std::shared_ptr<AudioClip> expUp;
    // Gold reaching the lobby's counter.
    std::shared_ptr<AudioClip> getGold;
    // Music loops: relaxed for the lobby, driving for a match.
    std::shared_ptr<AudioClip> lobbyMusic;
    std::shared_ptr<AudioClip> matchMusic;
};

class SoundBuilder {
public:
    // Synthesises every clip afresh.
    static SoundSet Build();
    // The set of this process, built on first use and shared by every scene.
    static const SoundSet& Shared();

    static constexpr std::string_view kConfigFile = "config/SoundManager.json";
    // Effect players a pool may hold.
    static constexpr int kMostEffectPlayers = 32;

    // The SoundManager object with its music and click players, the shared
    // clips and the volumes of config/SoundManager.json.
    static GameObject& BuildSoundManager(Transform* parent = nullptr);

    // The volumes of the music and click players, from 0 to 1.
    struct Volumes {
        float music = 0.6f;
        float click = 0.8f;
    };
    // Reads the config file's root into the manager's numbers and the
    // players' volumes; a value missing, of the wrong type or out of bounds
    // keeps its own.
    static void ReadConfig(const JsonReader::Node& root, SoundManager& manager, Volumes& volumes);
};

}  // namespace gemfall
