#include "match/GameConfig.h"

#include "data/ConfigFile.h"
#include "match/JsonField.h"

namespace gemfall {

namespace {
constexpr std::string_view kFile = "config/GameConfig.json";
}

void GameConfig::Awake() {
    SceneSingleton::Awake();
    if (!IsDestroyed()) {
        LoadValues();
    }
}

void GameConfig::LoadValues() {
    const auto json = ConfigFile::Read(kFile);
    if (!json) {
        return;
    }
    ReadJsonField(*json, "CardRefreshTime", CardRefreshTime, kFile);
    ReadJsonField(*json, "CardSlotAmount", CardSlotAmount, kFile);
    ReadJsonField(*json, "refreshInterstitialTime", refreshInterstitialTime, kFile);
    ReadJsonField(*json, "hpItemDropProb", hpItemDropProb, kFile);
    ReadJsonField(*json, "hpItemHealAmount", hpItemHealAmount, kFile);
}

}  // namespace gemfall
