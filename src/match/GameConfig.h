#pragma once

#include <memory>

#include "core/SceneSingleton.h"
#include "data/JsonReader.h"

namespace gemfall {

// A few global numbers of the main scene, read from config/GameConfig.json
// when the component wakes; members the file leaves out keep these defaults.
class GameConfig final : public SceneSingleton<GameConfig> {
public:
    // Seconds between refreshes of the card-shop offer.
    int CardRefreshTime = 30;
    // Cards offered at once in the card shop.
    int CardSlotAmount = 1;
    // Seconds between interstitial advertisements.
    float refreshInterstitialTime = 40.0f;
    // Percent chance that a killed fighter drops a healing item.
    int hpItemDropProb = 30;
    // Fraction of maximum HP a healing item restores.
    float hpItemHealAmount = 0.3f;

    int GetCardRefreshTime() const { return CardRefreshTime; }
    int GetCardSlotAmount() const { return CardSlotAmount; }

    // Reads config/GameConfig.json over the current values; a member that is
    // missing, of the wrong type or out of bounds keeps its value, and the
    // problems go to `problems` (else the log).
    void LoadValues(const JsonReader::Sink& problems = {});
    // The same from the file's root as read.
    void ReadValues(const JsonReader::Node& root);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<GameConfig>(*this);
    }

protected:
    void Awake() override;
};

}  // namespace gemfall
