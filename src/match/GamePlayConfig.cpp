#include "match/GamePlayConfig.h"

#include <algorithm>

#include "data/ConfigFile.h"
#include "match/JsonField.h"

namespace gemfall {

namespace {

constexpr std::string_view kFile = "config/GamePlayConfig.json";

void ReadIntArray(const nlohmann::ordered_json& json, std::string_view key, std::vector<int>& out) {
    const auto found = json.find(key);
    if (found == json.end()) {
        return;
    }
    if (!found->is_array()) {
        Log::Warning(kFile, ": '", key, "' is not an array; kept its default");
        return;
    }
    out.clear();
    for (const auto& value : *found) {
        if (value.is_number_integer()) {
            out.push_back(value.get<int>());
        } else {
            Log::Warning(kFile, ": '", key, "' holds a value that is not a whole number; skipped");
        }
    }
}

}  // namespace

void GamePlayConfig::Awake() {
    SceneSingleton::Awake();
    if (!IsDestroyed()) {
        LoadValues();
    }
}

void GamePlayConfig::LoadValues() {
    const auto json = ConfigFile::Read(kFile);
    if (!json || !json->is_object()) {
        return;
    }
    ReadJsonField(*json, "HPRecoveryRatio", HPRecoveryRatio, kFile);
    ReadJsonField(*json, "playerGemAmount", playerGemAmount, kFile);
    ReadJsonField(*json, "damageReduce", damageReduce, kFile);
    ReadJsonField(*json, "characterScaleByGemMax", characterScaleByGemMax, kFile);
    ReadJsonField(*json, "characterDamageByGemMax", characterDamageByGemMax, kFile);
    ReadJsonField(*json, "characterHPByGemMax", characterHPByGemMax, kFile);
    ReadJsonField(*json, "characterScaleGemMin", characterScaleGemMin, kFile);
    ReadJsonField(*json, "characterScaleGemMax", characterScaleGemMax, kFile);
    ReadIntArray(*json, "gemBonusMultiply", gemBonusMultiply);
    ReadIntArray(*json, "keyBonusMultiply", keyBonusMultiply);
    ReadJsonField(*json, "gemExpInPlay", gemExpInPlay, kFile);
    ReadJsonField(*json, "enemyExpInPlay", enemyExpInPlay, kFile);
    ReadJsonField(*json, "beginnerDamageReduce", beginnerDamageReduce, kFile);

    if (const auto rows = json->find("rankPoint"); rows != json->end() && rows->is_array()) {
        rankPoint.clear();
        for (const auto& row : *rows) {
            GameRewardInfo info;
            if (!ReadJsonField(row, "rank", info.rank, kFile)) {
                Log::Warning(kFile, ": a reward row without a rank; skipped");
                continue;
            }
            ReadJsonField(row, "rewardGold", info.rewardGold, kFile);
            ReadJsonField(row, "rewardExp", info.rewardExp, kFile);
            ReadJsonField(row, "rewardKey", info.rewardKey, kFile);
            rankPoint.push_back(info);
        }
        // The lookup walks the rows in order and takes the first that covers a
        // place: rows out of order would hand a far place a near reward.
        if (!std::is_sorted(rankPoint.begin(), rankPoint.end(),
                            [](const auto& a, const auto& b) { return a.rank < b.rank; })) {
            Log::Warning(kFile, ": reward rows are not in ascending rank; sorted");
            std::stable_sort(rankPoint.begin(), rankPoint.end(),
                             [](const auto& a, const auto& b) { return a.rank < b.rank; });
        }
    }
    if (characterScaleGemMax <= characterScaleGemMin) {
        Log::Warning(kFile,
                     ": characterScaleGemMax must exceed characterScaleGemMin; the gem "
                     "curve is flat");
    }
}

std::optional<GamePlayConfig::GameRewardInfo> GamePlayConfig::GetRewardInfo(int rank) const {
    for (const GameRewardInfo& row : rankPoint) {
        if (row.rank >= rank) {
            return row;
        }
    }
    return std::nullopt;
}

const GamePlayConfig::CharacterGemScaleInfo& GamePlayConfig::GetCharacterScale(int gemAmount) {
    const float span = characterScaleGemMax - characterScaleGemMin;
    const float gems = std::min(static_cast<float>(gemAmount), characterScaleGemMax);
    // A curve with no width would divide by zero: it stays at its start.
    const float t = span > 0.0f ? (gems - characterScaleGemMin) / span : 0.0f;
    gemScaleInfo.scale = (characterScaleByGemMax - 1.0f) * t + 1.0f;
    gemScaleInfo.damage = characterDamageByGemMax * t;
    gemScaleInfo.hp = characterHPByGemMax * t;
    return gemScaleInfo;
}

int GamePlayConfig::GetKeyMultiply(int gamePlayCount) const {
    if (keyBonusMultiply.empty()) {
        return 1;
    }
    const int size = static_cast<int>(keyBonusMultiply.size());
    // A negative count still lands inside the array.
    const int index = ((gamePlayCount % size) + size) % size;
    return keyBonusMultiply[static_cast<std::size_t>(index)];
}

int GamePlayConfig::GetKeyMultiplyBonus(int idx) const {
    if (idx < 0 || idx >= static_cast<int>(keyBonusMultiply.size())) {
        return 1;
    }
    return keyBonusMultiply[static_cast<std::size_t>(idx)];
}

}  // namespace gemfall
