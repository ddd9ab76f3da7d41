#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Immortal.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Routine.h"

namespace gemfall {

// Drives the advertising package: initialises it, keeps one interstitial and
// one rewarded advertisement loaded, retries failed loads, and turns the
// package's events into the answers AdManager waits for.
class AdMediationClient final : public Immortal<AdMediationClient>, public AdNetworkListener {
public:
    // Failed loads retried after each request, and the pause between them.
    static constexpr int kMaxRetries = 3;
    static constexpr float kRetryDelay = 3.0f;
    // After the package hides an advertisement, the game hears of it this
    // much later: the package's own screen is gone by then.
    static constexpr float kFinishDelay = 0.05f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<AdMediationClient>(*this);
    }

    // From the build settings.
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;

    std::function<void(int)> callbackIntertitial;
    std::function<void(int)> callbackRewardVideo;
    // Cleared once called.
    std::function<void(int)> callbackRewardVideoReady;
    // 1 once the package granted the reward of the video being shown.
    int rewardResult = 0;
    int retryCount = 0;
    int retryInterstitalCount = 0;
    // A video was asked for while none was loaded: shown once one loads.
    bool callbackLoadAndShow = false;

    // Gives the package its key and starts it; once it is initialised, an
    // advertisement of each kind is loaded. Without valid build settings
    // nothing starts and every request answers 0.
    void Initialize();
    bool IsInitialized() const { return initialised_; }

    // `finish(1)` once an interstitial was shown and closed, else 0.
    void ShowInterstitial(std::function<void(int)> finish);
    // `ready(1)` just before a video shows, or `ready(0)` when none could
    // be loaded; once shown, `callback(1)` when it was closed after the
    // reward, else `callback(0)`.
    void ShowRewardVideo(std::function<void(int)> callback, std::function<void(int)> ready);
    // An advertisement covers the screen.
    bool IsShowing() const;

    void OnAdLoaded(AdFormat format, const std::string& unit) override;
    void OnAdLoadFailed(AdFormat format, const std::string& unit,
                        const std::string& error) override;
    void OnAdDisplayFailed(AdFormat format, const std::string& unit,
                           const std::string& error) override;
    void OnAdDisplayed(AdFormat format, const std::string& unit) override;
    void OnAdClicked(AdFormat format, const std::string& unit) override;
    void OnAdRewarded(const std::string& unit) override;
    void OnAdHidden(AdFormat format, const std::string& unit) override;

protected:
    void OnDestroy() override;

private:
    AdNetwork* Network() const;
    void OnPackageInitialised();
    void LoadInterstitial();
    void LoadRewardedAd();
    // A failed rewarded load or show: try again (after `delay`) while
    // retries are left, else tell the waiting caller none is coming.
    void RetryRewardedAd(float delay);
    // Calls and forgets the ready callback.
    void AnswerReady(int result);
    Routine ShowWait(float seconds, std::function<void()> call);

    bool started_ = false;
    bool initialised_ = false;
    RoutineHandle interstitialRetry_;
    RoutineHandle rewardedRetry_;
};

}  // namespace gemfall
