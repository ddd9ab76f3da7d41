#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/StandInAdNetwork.h"
#include "platform/core/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFixture.h"

namespace gemfall::test {

// The stand-in's settings for tests of the game's advertising: an ad loads
// in half a second and runs two.
inline void UseQuickAds(AdStandInSettings settings = {}) {
    settings.loadSeconds = 0.5f;
    settings.lengthSeconds = 2.0f;
    StandInAdNetwork::Use(settings);
}

// Writes every event as "kind format unit [error]".
class RecordingListener final : public AdNetworkListener {
public:
    static std::string Name(AdFormat format) {
        return format == AdFormat::Rewarded ? "rewarded" : "interstitial";
    }
    void OnAdLoaded(AdFormat format, const std::string& unit) override {
        events.push_back("loaded " + Name(format) + " " + unit);
    }
    void OnAdLoadFailed(AdFormat format, const std::string& unit,
                        const std::string& error) override {
        events.push_back("load failed " + Name(format) + " " + unit + " " + error);
    }
    void OnAdDisplayFailed(AdFormat format, const std::string& unit,
                           const std::string& error) override {
        events.push_back("display failed " + Name(format) + " " + unit + " " + error);
    }
    void OnAdDisplayed(AdFormat format, const std::string& unit) override {
        events.push_back("displayed " + Name(format) + " " + unit);
    }
    void OnAdClicked(AdFormat format, const std::string& unit) override {
        events.push_back("clicked " + Name(format) + " " + unit);
    }
    void OnAdRewarded(const std::string& unit) override { events.push_back("rewarded " + unit); }
    void OnAdHidden(AdFormat format, const std::string& unit) override {
        events.push_back("hidden " + Name(format) + " " + unit);
    }

    std::vector<std::string> events;
};

// A headless engine with scripted input, the running engine's stand-in
// network listened to, and the settings of each test. The call-to-action
// opens its address with a program that does nothing.
class AdTest : public UITest {
protected:
    static constexpr int kFramesPerSecond = 60;

    AdTest() : network(StandInAdNetwork::Instance()) {
        Application::SetOpenURLProgram("true");
        network.SetListener(&listener);
    }
    ~AdTest() override {
        StandInAdNetwork::Use(AdStandInSettings{});
        StandInAdNetwork::UseDefaultCreative();
        Application::SetOpenURLProgram("");
    }

    void Seconds(float seconds) { Step(static_cast<int>(seconds * kFramesPerSecond + 0.5f)); }
    void Initialise() {
        network.Initialize({});
        Seconds(0.5f);
    }
    // Initialised, then one ad of the unit loaded.
    void Loaded(AdFormat format, const std::string& unit = "unit") {
        Initialise();
        network.Load(format, unit);
        Seconds(StandInAdNetwork::settings().loadSeconds + 0.1f);
    }
    void Press(const Component* element) {
        ASSERT_NE(element, nullptr);
        const RectTransform* rect = element->gameObject().GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr);
        Tap(rect->screenRect().center());
    }
    static bool Shown(const Component* element) {
        return element != nullptr && element->gameObject().activeInHierarchy();
    }

    StandInAdNetwork& network;
    RecordingListener listener;
};

}  // namespace gemfall::test
