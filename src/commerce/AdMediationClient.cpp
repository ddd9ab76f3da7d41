/*
 * Turns the advertising network's events into answers for whoever asked for an advertisement.
 * Initialize registers this object as the listener and starts the network, whose completion loads
 * one advertisement of each format. A show request stores its callbacks in members, and the later
 * load, hide or failure events take them out again and call them. Each callback is swapped for an
 * empty one before it is called, so it runs once and may itself make a new request. Answers that
 * follow a show are sent through a short delayed routine.
 */
#include "commerce/AdMediationClient.h"

#include <utility>

#include "commerce/AdSettings.h"
#include "platform/core/Log.h"

namespace gemfall {

// Null until Initialize has found settings, so the methods that ask for the network take their
// "nothing to show" path before that.
AdNetwork* AdMediationClient::Network() const {
    return started_ ? &AdNetwork::Get() : nullptr;
}

void AdMediationClient::Initialize() {
    if (started_) {
        return;
    }
    const std::optional<AdSettings>& settings = AdSettings::Current();
    // started_ stays false, so a later call tries again. AdSettings::Current remembers a failed
    // read, though, so that helps only after AdSettings::Use has supplied settings.
    if (!settings) {
        return;
    }
    interstitialAdUnitId = settings->interstitialAdUnitId;
    rewardedAdUnitId = settings->rewardedAdUnitId;
    started_ = true;
    AdNetwork& network = AdNetwork::Get();
    // The listener and the key are in place before the network starts, so that its first events
    // already find this client.
    network.SetListener(this);
    network.SetSdkKey(settings->sdkKey);
    const ObjectRef<AdMediationClient> self(this);
    network.Initialize([self] {
        if (AdMediationClient* client = self.Get()) {
            client->OnPackageInitialised();
        }
    });
}

// Besides filling the stock, this serves a rewarded request made before initialisation:
// callbackLoadAndShow is then already set, and OnAdLoaded shows the video as soon as this load
// succeeds.
void AdMediationClient::OnPackageInitialised() {
    initialised_ = true;
    Log::Info("Advertising initialised");
    LoadInterstitial();
    LoadRewardedAd();
}

bool AdMediationClient::IsShowing() const {
    const AdNetwork* network = Network();
    return network != nullptr && network->IsShowing();
}

void AdMediationClient::LoadInterstitial() {
    if (AdNetwork* network = Network()) {
        network->Load(AdFormat::Interstitial, interstitialAdUnitId);
    }
}

void AdMediationClient::LoadRewardedAd() {
    if (AdNetwork* network = Network()) {
        network->Load(AdFormat::Rewarded, rewardedAdUnitId);
    }
}

void AdMediationClient::ShowInterstitial(std::function<void(int)> finish) {
    callbackIntertitial = std::move(finish);
    // Each request brings a fresh allowance of retries for the loads that follow it.
    retryInterstitalCount = 0;
    AdNetwork* network = Network();
    if (network != nullptr && initialised_ &&
        network->IsReady(AdFormat::Interstitial, interstitialAdUnitId)) {
        network->Show(AdFormat::Interstitial, interstitialAdUnitId);
        return;
    }
    // Unlike a rewarded request, this one does not wait for a load: the caller gets 0 at once, and
    // the load started below is for a later request.
    if (std::function<void(int)> answer = std::exchange(callbackIntertitial, nullptr)) {
        answer(0);
    }
    if (initialised_) {
        LoadInterstitial();
    }
}

void AdMediationClient::ShowRewardVideo(std::function<void(int)> callback,
                                        std::function<void(int)> ready) {
    callbackRewardVideo = std::move(callback);
    callbackRewardVideoReady = std::move(ready);
    // A reward left over from the previous video must not count for this one.
    rewardResult = 0;
    retryCount = 0;
    callbackLoadAndShow = false;
    AdNetwork* network = Network();
    if (network == nullptr) {
        // No package: nothing will ever load.
        callbackRewardVideo = nullptr;
        // Only the ready callback answers here. The final callback was dropped first, so that no
        // later event can answer the same request again.
        AnswerReady(0);
        return;
    }
    if (initialised_ && network->IsReady(AdFormat::Rewarded, rewardedAdUnitId)) {
        AnswerReady(1);
        network->Show(AdFormat::Rewarded, rewardedAdUnitId);
        return;
    }
    // Set before the load is started, because OnAdLoaded looks at it to decide whether to show the
    // video. Before initialisation no load is started here; the one in OnPackageInitialised takes
    // its place.
    callbackLoadAndShow = true;
    if (initialised_) {
        LoadRewardedAd();
    }
}

void AdMediationClient::AnswerReady(int result) {
    if (std::function<void(int)> ready = std::exchange(callbackRewardVideoReady, nullptr)) {
        ready(result);
    }
}

void AdMediationClient::OnAdLoaded(AdFormat format, const std::string& unit) {
    (void)unit;
    // A loaded interstitial just stays in stock until ShowInterstitial finds it ready.
    if (format == AdFormat::Interstitial) {
        return;
    }
    Log::Info("OnRewardedAdLoadedEvent");
    if (callbackLoadAndShow) {
        // Cleared before showing, so that the replacement loaded after this video waits for a
        // request instead of showing by itself.
        callbackLoadAndShow = false;
        AnswerReady(1);
        if (AdNetwork* network = Network()) {
            network->Show(AdFormat::Rewarded, rewardedAdUnitId);
        }
    }
}

void AdMediationClient::OnAdLoadFailed(AdFormat format, const std::string& unit,
                                       const std::string& error) {
    (void)unit;
    if (format == AdFormat::Interstitial) {
        Log::Info("Interstitial did not load (", error, ")");
        // One failed load is followed by up to three more, 3 seconds apart, so four in all. Within
        // this class only ShowInterstitial sets the count back to 0.
        if (retryInterstitalCount < kMaxRetries) {
            ++retryInterstitalCount;
            // Stops a retry that is still waiting, so that at most one is scheduled.
            interstitialRetry_.Stop();
            interstitialRetry_ =
                StartRoutine(ShowWait(kRetryDelay, [this] { LoadInterstitial(); }));
        }
        return;
    }
    Log::Info("OnRewardedAdFailedEvent (", error, ")");
    RetryRewardedAd(kRetryDelay);
}

// Failed loads and failed displays draw on the same count. With a delay of 0 the load starts
// within this call.
void AdMediationClient::RetryRewardedAd(float delay) {
    if (retryCount < kMaxRetries) {
        ++retryCount;
        rewardedRetry_.Stop();
        if (delay > 0.0f) {
            rewardedRetry_ = StartRoutine(ShowWait(delay, [this] { LoadRewardedAd(); }));
        } else {
            LoadRewardedAd();
        }
        return;
    }
    // The waiting request is given up, so a video that loads later must not show by itself.
    // AnswerReady does nothing if the caller has already been told.
    callbackLoadAndShow = false;
    AnswerReady(0);
}

void AdMediationClient::OnAdDisplayFailed(AdFormat format, const std::string& unit,
                                          const std::string& error) {
    (void)unit;
    // The caller was told the advertisement shows; it is answered 0 now,
    // or it would wait for ever.
    if (format == AdFormat::Interstitial) {
        Log::Info("Interstitial failed to display (", error, ")");
        LoadInterstitial();
        if (std::function<void(int)> finish = std::exchange(callbackIntertitial, nullptr)) {
            StartRoutine(ShowWait(kFinishDelay, [finish] { finish(0); }));
        }
        return;
    }
    Log::Info("OnRewardedAdFailedToDisplayEvent (", error, ")");
    // This only restocks. The ready callback was used up before the video was put on screen and
    // callbackLoadAndShow is false, so the new video waits for the next request while this one is
    // answered 0 below.
    RetryRewardedAd(0.0f);
    if (std::function<void(int)> finish = std::exchange(callbackRewardVideo, nullptr)) {
        StartRoutine(ShowWait(kFinishDelay, [finish] { finish(0); }));
    }
}

void AdMediationClient::OnAdDisplayed(AdFormat format, const std::string& unit) {
    (void)unit;
    if (format == AdFormat::Rewarded) {
        Log::Info("OnRewardedAdDisplayedEvent");
    }
}

void AdMediationClient::OnAdClicked(AdFormat format, const std::string& unit) {
    (void)unit;
    if (format == AdFormat::Rewarded) {
        Log::Info("OnRewardedAdClickedEvent");
    }
}

void AdMediationClient::OnAdRewarded(const std::string& unit) {
    (void)unit;
    // The reward is only noted here; the caller hears of it when the video is closed. A video
    // closed without this event answers 0.
    rewardResult = 1;
    Log::Info("OnRewardedAdReceivedRewardEvent");
}

void AdMediationClient::OnAdHidden(AdFormat format, const std::string& unit) {
    (void)unit;
    if (format == AdFormat::Interstitial) {
        LoadInterstitial();
        if (std::function<void(int)> finish = std::exchange(callbackIntertitial, nullptr)) {
            StartRoutine(ShowWait(kFinishDelay, [finish] { finish(1); }));
        }
        return;
    }
    Log::Info("OnRewardedAdDismissedEvent");
    callbackLoadAndShow = false;
    retryCount = 0;
    LoadRewardedAd();
    if (std::function<void(int)> finish = std::exchange(callbackRewardVideo, nullptr)) {
        // Copied now because a new request during the delay would reset rewardResult before the
        // routine reads it.
        const int result = rewardResult;
        StartRoutine(ShowWait(kFinishDelay, [finish, result] { finish(result); }));
    }
}

// Both parameters are taken by value, so the coroutine keeps its own copy of the call while it is
// suspended.
Routine AdMediationClient::ShowWait(float seconds, std::function<void()> call) {
    co_await WaitRealtime(seconds);
    call();
}

void AdMediationClient::OnDestroy() {
    // Only a started client has registered itself as listener. Existing, unlike Get, can yield
    // null, in which case there is nothing to unregister from.
    if (AdNetwork* network = started_ ? AdNetwork::Existing() : nullptr) {
        network->SetListener(nullptr);
    }
    Immortal::OnDestroy();
}

}  // namespace gemfall
