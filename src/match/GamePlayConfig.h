#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/SceneSingleton.h"
#include "data/JsonReader.h"

namespace gemfall {

// The numbers a designer tunes for matches. Values a designer sets per build
// come from config/GamePlayConfig.json when the component wakes; the others
// keep their defaults unless that file names them.
class GamePlayConfig final : public SceneSingleton<GamePlayConfig> {
public:
    // What one place of a finished step earns.
    struct GameRewardInfo {
        int rank = 0;
        int rewardGold = 0;
        int rewardExp = 0;
        int rewardKey = 0;
    };
    // A fighter's size, damage bonus and HP bonus for its gems.
    struct CharacterGemScaleInfo {
        float scale = 1.0f;
        float damage = 0.0f;
        float hp = 0.0f;
    };

    // Fraction of a fighter's maximum HP a second, for a regeneration no
    // fighter performs.
    float HPRecoveryRatio = 0.0f;
    // Rows by place, in ascending `rank`.
    std::vector<GameRewardInfo> rankPoint;
    int playerGemAmount = 1;
    float damageReduce = 0.2f;
    float characterScaleByGemMax = 1.0f;
    float characterDamageByGemMax = 0.0f;
    float characterHPByGemMax = 0.0f;
    float characterScaleGemMin = 0.0f;
    float characterScaleGemMax = 1.0f;
    std::vector<int> gemBonusMultiply;
    std::vector<int> keyBonusMultiply;
    int gemExpInPlay = 0;
    int enemyExpInPlay = 0;
    // Percent of the damage the player's fighter takes on stage 1.
    float beginnerDamageReduce = 50.0f;
    // Speed of the fight while the player chooses a skill (1 is normal).
    float skillChoiceTimeScale = 0.25f;
    // Real seconds the skill choice stays open before its first card is taken.
    float skillChoiceAutoPickTime = 8.0f;
    // Other fighters' names and bars show fully up to tagFadeNear units from
    // the player's fighter and fade to tagFadeLeast at tagFadeFar and beyond.
    float tagFadeNear = 8.0f;
    float tagFadeFar = 18.0f;
    float tagFadeLeast = 0.35f;
    // Real seconds the fight stands still on a kill by the player.
    float killHitStopTime = 0.07f;
    // The step's last blow plays at this speed for this many real seconds.
    float finaleTimeScale = 0.3f;
    float finaleTime = 1.0f;
    // A fighter hit flashes white at this strength (0..1), fading out over
    // this many seconds of game time.
    float hitFlashStrength = 0.85f;
    float hitFlashTime = 0.12f;
    // A gem taken flies to its collector in an arc this high, for this many
    // seconds of game time.
    float gemFlightHeight = 0.7f;
    float gemFlightTime = 0.35f;
    // The player's fall: the camera closes in on it to this share of its
    // height and distance, over this many real seconds, before the respawn
    // offer or the defeat.
    float deathCameraShare = 0.55f;
    float deathCameraTime = 0.9f;
    // Filled and returned by GetCharacterScale; the same record every call.
    CharacterGemScaleInfo gemScaleInfo;

    // The first row whose rank is at least `rank`; nothing past the last row.
    std::optional<GameRewardInfo> GetRewardInfo(int rank) const;
    int GetRankPointCount() const { return static_cast<int>(rankPoint.size()); }
    // The gem curve; no lower clamp, so fewer gems than its start shrink.
    const CharacterGemScaleInfo& GetCharacterScale(int gemAmount);
    // Multiplier of the keys for the n-th battle, cycling through the array;
    // 1 when the array is empty.
    int GetKeyMultiply(int gamePlayCount) const;
    // keyBonusMultiply[idx], or 1 outside the array.
    int GetKeyMultiplyBonus(int idx) const;

    float GetHPRecoveryRatio() const { return HPRecoveryRatio; }
    int GetPlayerGemAmount() const { return playerGemAmount; }
    float GetPlayerDamageReduce() const { return damageReduce; }
    float GetCharacterScaleByGem() const { return characterScaleByGemMax; }
    int GetGemExpInPlay() const { return gemExpInPlay; }
    int GetEnemyExpInPlay() const { return enemyExpInPlay; }

    // Reads config/GamePlayConfig.json over the current values; members the
    // file leaves out, or gives with the wrong type or out of bounds, keep
    // theirs, and the problems go to `problems` (else the log).
    void LoadValues(const JsonReader::Sink& problems = {});
    // The same from the file's root as read.
    void ReadValues(const JsonReader::Node& root);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<GamePlayConfig>(*this);
    }

protected:
    void Awake() override;
};

}  // namespace gemfall
