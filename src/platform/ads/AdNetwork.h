#pragma once

#include <functional>
#include <string>

namespace gemfall {

// The two kinds of advertisement the game shows.
enum class AdFormat : int { Interstitial = 0, Rewarded = 1 };

// What the advertising package tells the game, always on the main thread,
// in the order a mediation network tells it: a load ends in loaded or load
// failed; a show in failed to display, or displayed, maybe clicked, for a
// rewarded one the reward (only when it was watched long enough) and hidden.
class AdNetworkListener {
public:
    virtual ~AdNetworkListener() = default;

    virtual void OnAdLoaded(AdFormat format, const std::string& unit) = 0;
    // `error`: a short reason for the log ("no fill", "network error").
    virtual void OnAdLoadFailed(AdFormat format, const std::string& unit,
                                const std::string& error) = 0;
    virtual void OnAdDisplayFailed(AdFormat format, const std::string& unit,
                                   const std::string& error) = 0;
    virtual void OnAdDisplayed(AdFormat format, const std::string& unit) = 0;
    virtual void OnAdClicked(AdFormat format, const std::string& unit) = 0;
    virtual void OnAdRewarded(const std::string& unit) = 0;
    virtual void OnAdHidden(AdFormat format, const std::string& unit) = 0;
};

// The advertising mediation package as the game reaches it: a key, an
// initialisation, and per kind and ad unit load, is-ready and show. At most
// one advertisement of each unit is loaded at a time; showing one uses it up.
// Nothing is loaded before the package reports it is initialised.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // The package of this platform (on the desktop our stand-in, which draws
    // the advertisement itself), made on first use for the running engine.
    static AdNetwork& Get();
    // The running engine's package if one was made and still lives, else
    // null: for those who must not make one (clean-up at shutdown).
    static AdNetwork* Existing();

    virtual void SetSdkKey(const std::string& key) = 0;
    // `initialised` is called once, on a later frame.
    virtual void Initialize(std::function<void()> initialised) = 0;
    virtual bool IsInitialized() const = 0;
    // Null stops the events.
    virtual void SetListener(AdNetworkListener* listener) = 0;

    virtual void Load(AdFormat format, const std::string& unit) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unit) const = 0;
    virtual void Show(AdFormat format, const std::string& unit) = 0;
    // An advertisement covers the screen.
    virtual bool IsShowing() const = 0;
};

}  // namespace gemfall
