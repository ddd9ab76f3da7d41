#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdCreative.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/AdStandInSettings.h"
#include "platform/core/Component.h"

namespace gemfall {

// The desktop's advertising network: it loads nothing from anywhere, but
// answers as a mediation package does, on later frames and on the main
// thread, and really shows its advertisement over the game (AdScreen). Its
// fill and failures are settings, so every path of the game's advertising can
// be tried. Ads run on unscaled time: the game's time scale never holds one.
//
// Every event reaches the listener in the network's Update of the frame after
// the one that raised it, in the order they were raised.
class StandInAdNetwork : public Component, public AdNetwork {
public:
    // How long an interstitial runs before its close cross shows, at most.
    static constexpr float kInterstitialCloseSeconds = 5.0f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<StandInAdNetwork>(*this);
    }

    // The running engine's network, made on first use on a root object that
    // survives scene loads.
    static StandInAdNetwork& Instance();
    // The running engine's network if one was made and lives, else null.
    static StandInAdNetwork* Existing();
    // Settings for the running network and any made later; loads and shows
    // started from then on follow them.
    static void Use(const AdStandInSettings& settings);
    static const AdStandInSettings& settings();
    // The creative of the ads shown from then on; without one, the stand-in's
    // own (AdCreative::Default).
    static void SetCreative(AdCreative creative);
    // The creative is made by `source` at each showing (the game's, in the
    // player's language of the moment).
    static void SetCreativeSource(std::function<AdCreative()> source);
    static void UseDefaultCreative();

    void SetSdkKey(const std::string& key) override;
    void Initialize(std::function<void()> initialised) override;
    bool IsInitialized() const override { return initialized_; }
    void SetListener(AdNetworkListener* listener) override { listener_ = listener; }
    void Load(AdFormat format, const std::string& unit) override;
    bool IsReady(AdFormat format, const std::string& unit) const override;
    void Show(AdFormat format, const std::string& unit) override;
    bool IsShowing() const override { return showing_.has_value(); }

    // Puts an ad of this format up at once, as if `watchedSeconds` of it had
    // run, without loading and without telling the listener anything: for
    // looking at the screen and taking screenshots of it.
    void ShowPreview(AdFormat format, float watchedSeconds);
    const AdScreen& screen() const { return screen_; }

protected:
    void Awake() override;
    void Update() override;

private:
    enum class EventKind : std::uint8_t {
        Initialised,
        Loaded,
        LoadFailed,
        DisplayFailed,
        Displayed,
        Clicked,
        Rewarded,
        Hidden,
    };
    struct Event {
        EventKind kind = EventKind::Loaded;
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        std::string error;
        // Delivered in this frame's Update.
        std::int64_t dueFrame = 0;
    };
    enum class UnitState : std::uint8_t { Idle, Loading, Ready };
    struct Unit {
        UnitState state = UnitState::Idle;
        float loadLeft = 0.0f;
        // The frame the load began: it counts time from the next one.
        std::int64_t startFrame = 0;
    };
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        float elapsed = 0.0f;
        float length = 0.0f;
        // The close cross shows from then on.
        float closableAt = 0.0f;
        bool closesEarly = false;
        bool rewardEarned = false;
        // Nothing is told about it.
        bool preview = false;
        std::int64_t startFrame = 0;
    };

    void Raise(EventKind kind, AdFormat format, const std::string& unit, std::string error = {});
    void Deliver();
    void AdvanceInitialisation(float delta);
    void AdvanceLoads(float delta);
    void FinishLoad(AdFormat format, const std::string& unit, Unit& state);
    void AdvanceShow(float delta);
    void PresentShow();
    void Open(Showing showing);
    // The ad leaves the screen; hidden is told unless it was a preview.
    void CloseAd();
    void OnClose();
    void OnSkip();
    void OnCallToAction();

    static std::function<AdCreative()>& Creative();

    AdNetworkListener* listener_ = nullptr;
    bool initialized_ = false;
    // Initialize was called and its answer is still to come.
    bool initialising_ = false;
    float initialiseLeft_ = 0.0f;
    std::int64_t initialiseFrame_ = 0;
    std::vector<std::function<void()>> initialisedCallbacks_;
    std::map<std::pair<AdFormat, std::string>, Unit> units_;
    std::optional<Showing> showing_;
    std::string openedUrl_;
    std::vector<Event> events_;
    // Scratch of Deliver: the events being delivered, while the listener may
    // raise new ones.
    std::vector<Event> delivering_;
    std::mt19937 fillDraws_;
    AdScreen screen_;
};

}  // namespace gemfall
