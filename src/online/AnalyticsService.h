#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/SceneSingleton.h"

namespace gemfall {

// The platform analytics service's surface, apart from SocialInit's events.
// Nothing in the game reports through it yet; what does goes to the same
// analytics log, each value as the text of its one parameter.
class AnalyticsService final : public SceneSingleton<AnalyticsService> {
public:
    // Whether the service is set up. There is none to set up on this desktop,
    // so it stays false.
    bool isSetUp = false;

    // The service's set-up. With no service behind it on this desktop, it
    // only registers the instance, as the wake-up of every scene manager does.
    void Init() override { SceneSingleton<AnalyticsService>::Init(); }

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value);
    void LogEvent(std::string_view name, std::string_view parameterName, std::int32_t value);
    void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value);
    void LogEvent(std::string_view name, std::string_view parameterName, double value);
    // A custom event with text parameters.
    void LogCustomEvent(std::string_view name,
                        const std::map<std::string, std::string>& parameters);
    // A property of the player that later events are grouped by; logged.
    void SetUserProperty(std::string_view name, std::string_view property);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<AnalyticsService>(*this);
    }
};

}  // namespace gemfall
