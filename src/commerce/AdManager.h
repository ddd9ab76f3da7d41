#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Immortal.h"

namespace gemfall {

// What an advertisement is asked for; every caller asks with gameReward.
enum class AdsType : int { gameendSkip = 0, gameReward = 1 };

// The game's one entry point for advertisements: callers ask for one and
// get 1 or 0. Interstitials show at most once per refresh interval, a
// countdown that stands still while the application is in the background;
// a rewarded video answers 1 only when its reward was earned and it was
// closed, and counts as its interval's interstitial. Sound pauses while an
// advertisement is asked for and shows, and resumes after unless the player
// turned it off. One request at a time: another while one is pending is
// answered 0 at once, so that no caller's answer is lost.
class AdManager final : public Immortal<AdManager> {
public:
    // Another provider of rewarded videos: (kind, ready(int), result(int)).
    using ShowAdsFunc =
        std::function<void(AdsType, std::function<void(int)>, std::function<void(int)>)>;
    // Another provider of interstitials: (result(int)).
    using ShowAdsFunc2 = std::function<void(std::function<void(int)>)>;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<AdManager>(*this); }

    // Providers tried in order when the mediation client is not used.
    std::vector<ShowAdsFunc> showRewardAdsTypePrioty;
    std::vector<ShowAdsFunc2> showInterstitialAdsTypePrioty;
    bool useMediation = true;
    // Seconds between interstitials, and until the next may show; both set
    // from the game settings at start.
    float interstitialRefreshTime = 30.0f;
    float showInterstitialTime = 30.0f;
    // The application is in the background.
    bool pause = false;

    // Nothing to set up beyond registering (the interval is read when the
    // manager registers).
    void Init() override { Immortal::Init(); }
    void CancelShowRewardBasedVideo() {}

    // `showResult(1)` once an interstitial was shown and closed, else 0.
    void ShowInterstitial(std::function<void(int)> showResult);
    // `showResult(1)` when the player earned the reward, else 0; `readyOK`
    // (may be empty) just before a video shows.
    void ShowRewardVideo(AdsType adsType, std::function<void(int)> showResult,
                         std::function<void(int)> readyOK = {});
    bool IsTimeShowInterstitial() const { return showInterstitialTime <= 0.0f; }
    // A request is waiting for its answer.
    bool IsBusy() const { return busy_; }

protected:
    void OnInit() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void RewardFromProvider(std::size_t index, AdsType adsType, std::function<void(int)> showResult,
                            std::function<void(int)> readyOK);
    void InterstitialFromProvider(std::size_t index, std::function<void(int)> showResult);
    void RewardFromMediation(std::function<void(int)> showResult, std::function<void(int)> readyOK);
    void InterstitialFromMediation(std::function<void(int)> showResult);
    // Ends the pending request: after a 1 the next interval begins; sound
    // comes back; the caller hears.
    void Finish(const std::function<void(int)>& showResult, int result);

    bool busy_ = false;
};

}  // namespace gemfall
