#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/SceneSingleton.h"

namespace gemfall {

// Where the game reports what players do (analytics events) and would sign
// in to a social service. On this desktop the events go to the analytics log
// (platform/services/AnalyticsLog) and the game's log; the set-up calls have
// nothing to set up.
//
// Reached as `SocialInit::instance()`, which makes it on first use in any
// scene with an engine (empty only while the application quits):
//   SocialInit::instance()->LogEvent("Ads_RespawnStart");
//   SocialInit::instance()->LogEvent("Ads_RewardStart", {{"Type", "1"}});
//   SocialInit::instance()->LogEvent("Level", 3.0, {});
class SocialInit final : public SceneSingleton<SocialInit> {
public:
    // Text keys to text values.
    using Parameters = std::map<std::string, std::string>;

    // The social service's set-up (run on the first start ever), its
    // answer, and its call telling whether the game is on screen: nothing to
    // set up on this desktop.
    void Initialize() {}
    void InitCallback() {}
    void OnGameShown(bool isGameShown) { (void)isGameShown; }

    // One event, with parameters or none.
    void LogEvent(std::string_view logEvent, const Parameters& parameters = {});
    // One event with a number the service sums over players.
    void LogEvent(std::string_view logEvent, std::optional<double> valueToSum,
                  const Parameters& parameters);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<SocialInit>(*this);
    }
};

}  // namespace gemfall
