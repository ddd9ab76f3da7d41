/*
 * Fills the match's global numbers from a JSON file when the component wakes, checking each value
 * against its own bounds.
 */
#include "match/GameConfig.h"

#include <string>

namespace gemfall {

namespace {
constexpr std::string_view kFile = "config/GameConfig.json";
// Seconds; longer waits are typing errors.
constexpr double kWeek = 7 * 24 * 3600;
}  // namespace

void GameConfig::Awake() {
    SceneSingleton::Awake();
    // The base Awake can leave this component destroyed; the file is then not read.
    if (!IsDestroyed()) {
        LoadValues();
    }
}

void GameConfig::LoadValues(const JsonReader::Sink& problems) {
    JsonReader reader(std::string(kFile), problems);
    if (reader.ReadFile()) {
        ReadValues(reader.Root());
    }
}

void GameConfig::ReadValues(const JsonReader::Node& root) {
    // A root of another type changes nothing: all values stay.
    if (!root.IsObject(true)) {
        return;
    }
    root["CardRefreshTime"].Read(CardRefreshTime, {1, kWeek});
    root["CardSlotAmount"].Read(CardSlotAmount, {1, 16});
    root["refreshInterstitialTime"].Read(refreshInterstitialTime, {0, kWeek});
    root["hpItemDropProb"].Read(hpItemDropProb, {0, 100});
    root["hpItemHealAmount"].Read(hpItemHealAmount, {0, 1});
}

}  // namespace gemfall
