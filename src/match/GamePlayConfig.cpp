/*
 * Loads the tuning numbers of a match and answers the lookups that need more than a plain read.
 * Awake leads to LoadValues and on to ReadValues, which overwrites the members with the file's
 * values that pass their bounds and then puts the reward rows in order. GetRewardInfo depends on
 * that order, while the gem curve and the key multipliers are worked out from the stored numbers
 * at each call.
 */
#include "match/GamePlayConfig.h"

#include <algorithm>

#include <string>

namespace gemfall {

namespace {

constexpr std::string_view kPlayConfigFile = "config/GamePlayConfig.json";
// Places a step can have, and what one place may earn.
constexpr std::size_t kMostRewardRows = 256;
// Also caps the rank a row may name.
constexpr double kLargestReward = 1000000;
constexpr std::size_t kMostMultipliers = 64;

}  // namespace

void GamePlayConfig::Awake() {
    SceneSingleton::Awake();
    if (!IsDestroyed()) {
        LoadValues();
    }
}

void GamePlayConfig::LoadValues(const JsonReader::Sink& problems) {
    JsonReader reader(std::string(kPlayConfigFile), problems);
    if (reader.ReadFile()) {
        ReadValues(reader.Root());
    }
}

void GamePlayConfig::ReadValues(const JsonReader::Node& root) {
    if (!root.IsObject(true)) {
        return;
    }
    root["HPRecoveryRatio"].Read(HPRecoveryRatio, {0, 1});
    root["playerGemAmount"].Read(playerGemAmount, {0, 1000});
    root["damageReduce"].Read(damageReduce, {0, 1});
    root["characterScaleByGemMax"].Read(characterScaleByGemMax, {0.1, 10});
    root["characterDamageByGemMax"].Read(characterDamageByGemMax, {0, 100});
    root["characterHPByGemMax"].Read(characterHPByGemMax, {0, 100});
    root["characterScaleGemMin"].Read(characterScaleGemMin, {0, 10000});
    root["characterScaleGemMax"].Read(characterScaleGemMax, {0, 10000});
    root["gemBonusMultiply"].ReadInts(gemBonusMultiply, kMostMultipliers, {0, 100});
    root["keyBonusMultiply"].ReadInts(keyBonusMultiply, kMostMultipliers, {0, 100});
    root["gemExpInPlay"].Read(gemExpInPlay, {0, kLargestReward});
    root["enemyExpInPlay"].Read(enemyExpInPlay, {0, kLargestReward});
    root["beginnerDamageReduce"].Read(beginnerDamageReduce, {0, 100});
    root["skillChoiceTimeScale"].Read(skillChoiceTimeScale, {0, 1});
    root["skillChoiceAutoPickTime"].Read(skillChoiceAutoPickTime, {1, 60});
    root["tagFadeNear"].Read(tagFadeNear, {0, 1000});
    root["tagFadeFar"].Read(tagFadeFar, {0, 1000});
    root["tagFadeLeast"].Read(tagFadeLeast, {0, 1});
    root["killHitStopTime"].Read(killHitStopTime, {0, 1});
    root["finaleTimeScale"].Read(finaleTimeScale, {0, 1});
    root["finaleTime"].Read(finaleTime, {0, 5});
    root["hitFlashStrength"].Read(hitFlashStrength, {0, 1});
    root["hitFlashTime"].Read(hitFlashTime, {0, 1});
    root["gemFlightHeight"].Read(gemFlightHeight, {0, 10});
    root["gemFlightTime"].Read(gemFlightTime, {0.05, 2});
    root["deathCameraShare"].Read(deathCameraShare, {0.1, 1});
    root["deathCameraTime"].Read(deathCameraTime, {0, 3});

    const JsonReader::Node rows = root["rankPoint"];
    if (const std::optional<std::size_t> count = rows.List(kMostRewardRows)) {
        // Cleared only once List has given a count, so a file without a usable list keeps the rows
        // already there.
        rankPoint.clear();
        for (std::size_t i = 0; i < *count; ++i) {
            const JsonReader::Node row = rows[i];
            GameRewardInfo info;
            // A row without a readable rank from 1 up is dropped whole; a bad reward only leaves
            // that reward at 0.
            if (!row.IsObject(true) || !row["rank"].Read(info.rank, {1, kLargestReward}, true)) {
                continue;
            }
            row["rewardGold"].Read(info.rewardGold, {0, kLargestReward});
            row["rewardExp"].Read(info.rewardExp, {0, kLargestReward});
            row["rewardKey"].Read(info.rewardKey, {0, kLargestReward});
            rankPoint.push_back(info);
        }
        // The lookup walks the rows in order and takes the first that covers a
        // place: rows out of order would hand a far place a near reward.
        if (!std::is_sorted(rankPoint.begin(), rankPoint.end(),
                            [](const auto& a, const auto& b) { return a.rank < b.rank; })) {
            rows.Report("is not in ascending rank; sorted");
            // Stable, so rows of equal rank keep the file's order and the lookup takes the first
            // of them.
            std::stable_sort(rankPoint.begin(), rankPoint.end(),
                             [](const auto& a, const auto& b) { return a.rank < b.rank; });
        }
    }
    // Checked after both members are read, since either may come from the file or be a default.
    // The values stay as they are.
    if (characterScaleGemMax <= characterScaleGemMin) {
        root["characterScaleGemMax"].Report(
            "must exceed 'characterScaleGemMin'; the gem curve is flat");
    }
}

std::optional<GamePlayConfig::GameRewardInfo> GamePlayConfig::GetRewardInfo(int rank) const {
    for (const GameRewardInfo& row : rankPoint) {
        // With rows of rank 1, 3 and 10, place 2 gets the row of rank 3 and place 11 gets nothing.
        if (row.rank >= rank) {
            return row;
        }
    }
    return std::nullopt;
}

// The reference is to gemScaleInfo, which the next call overwrites: copy the record to keep it or
// to compare two fighters.
const GamePlayConfig::CharacterGemScaleInfo& GamePlayConfig::GetCharacterScale(int gemAmount) {
    const float span = characterScaleGemMax - characterScaleGemMin;
    // With a curve from 0 to 100 gems and a largest scale of 2, 25 gems give t = 0.25 and scale
    // 1.25; 250 gems count as 100 and give 2.
    const float gems = std::min(static_cast<float>(gemAmount), characterScaleGemMax);
    // A curve with no width would divide by zero: it stays at its start.
    const float t = span > 0.0f ? (gems - characterScaleGemMin) / span : 0.0f;
    gemScaleInfo.scale = (characterScaleByGemMax - 1.0f) * t + 1.0f;
    gemScaleInfo.damage = characterDamageByGemMax * t;
    gemScaleInfo.hp = characterHPByGemMax * t;
    return gemScaleInfo;
}

int GamePlayConfig::GetKeyMultiply(int gamePlayCount) const {
    // Also keeps the remainder below from dividing by zero.
    if (keyBonusMultiply.empty()) {
        return 1;
    }
    const int size = static_cast<int>(keyBonusMultiply.size());
    // A negative count still lands inside the array.
    const int index = ((gamePlayCount % size) + size) % size;
    // With 3 entries, count 7 takes index 1 and count -1 takes index 2.
    return keyBonusMultiply[static_cast<std::size_t>(index)];
}

int GamePlayConfig::GetKeyMultiplyBonus(int idx) const {
    // No cycling here: with 3 entries, index 3 gives 1.
    if (idx < 0 || idx >= static_cast<int>(keyBonusMultiply.size())) {
        return 1;
    }
    return keyBonusMultiply[static_cast<std::size_t>(idx)];
}

}  // namespace gemfall
