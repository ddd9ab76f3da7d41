/*
 * Takes a request from the game, holds it as the one pending request and hands back its answer. An
 * accepted request sets busy_ and pauses sound, then goes either to the mediation client or along
 * a list of providers, each asked only after the one before it had nothing to show. A used-up list
 * falls back to the mediation client, while an empty list answers 0. The accepted paths end in
 * Finish, which undoes what the request set up before the caller hears. Update meanwhile runs down
 * the countdown that ShowInterstitial checks.
 */
#include "commerce/AdManager.h"

#include <utility>

#include "commerce/AdMediationClient.h"
#include "match/GameConfig.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "profile/UserDataManager.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall {

namespace {

// A frame this long is a stall or a wake from sleep, not playing time.
constexpr float kLongestCountedFrame = 1.0f;

void PauseSound() {
    AudioListener::SetPause(true);
}

// Unless the player turned sound off.
void ResumeSound() {
    // State 0 means sound is on. Without a registered profile there is no setting to respect, so
    // sound comes back.
    const UserDataManager* profile = UserDataManager::Registered();
    if (profile == nullptr || profile->GetSoundState() == 0) {
        AudioListener::SetPause(false);
    }
}

void ShowLoading(bool show) {
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->ShowLoadingUI(show);
    }
}

}  // namespace

void AdManager::OnInit() {
    // The defaults in the header are replaced here in either case: without a configuration the
    // interval is 40 seconds, not 30. The countdown starts full, so the first interstitial also
    // has to wait one whole interval.
    const GameConfig* config = GameConfig::instance();
    interstitialRefreshTime = config != nullptr ? config->refreshInterstitialTime : 40.0f;
    showInterstitialTime = interstitialRefreshTime;
    pause = Application::isPaused();
}

void AdManager::Update() {
    // Unscaled time keeps the countdown independent of the game's time scale. With 40 seconds
    // left, a frame of 0.02 leaves 39.98, while a frame of 5 seconds is left out entirely. The
    // last step may end slightly below zero, which is why the checks compare with zero by order
    // and not by equality.
    const float frame = Time::unscaledDeltaTime();
    if (!pause && frame < kLongestCountedFrame && showInterstitialTime > 0.0f) {
        showInterstitialTime -= frame;
    }
}

void AdManager::OnApplicationPause(bool paused) {
    pause = paused;
}

void AdManager::Finish(const std::function<void(int)>& showResult, int result) {
    // The state is put back before the caller is told, because showResult may ask for the next
    // advertisement at once. Were busy_ cleared or sound resumed after the call, that new request
    // would be refused, or would play with sound running.
    busy_ = false;
    // A shown interstitial, or a rewarded video watched to its reward (the
    // interstitial of its interval), starts the next interval.
    if (result == 1) {
        showInterstitialTime = interstitialRefreshTime;
    }
    ResumeSound();
    if (showResult) {
        showResult(result);
    }
}

void AdManager::ShowInterstitial(std::function<void(int)> showResult) {
    // A refused request answers directly and not through Finish, which would clear busy_ and
    // resume sound under the request that is still pending.
    if (busy_ || showInterstitialTime > 0.0f) {
        if (showResult) {
            showResult(0);
        }
        return;
    }
    busy_ = true;
    PauseSound();
    if (useMediation) {
        InterstitialFromMediation(std::move(showResult));
    } else {
        InterstitialFromProvider(0, std::move(showResult));
    }
}

void AdManager::InterstitialFromMediation(std::function<void(int)> showResult) {
    AdMediationClient* client = AdMediationClient::instance();
    // busy_ is already set and sound already paused here, so even this early end has to go through
    // Finish.
    if (client == nullptr) {
        Finish(showResult, 0);
        return;
    }
    // The answer can arrive after this manager is gone. The reference then yields null, and the
    // answer is dropped without calling showResult.
    const ObjectRef<AdManager> self(this);
    client->ShowInterstitial([self, showResult = std::move(showResult)](int result) {
        if (AdManager* manager = self.Get()) {
            manager->Finish(showResult, result);
        }
    });
}

// Calls itself with the next index each time a provider answers 0. With two providers the indexes
// 0 and 1 are asked, and index 2 goes to the mediation client.
void AdManager::InterstitialFromProvider(std::size_t index, std::function<void(int)> showResult) {
    if (index >= showInterstitialAdsTypePrioty.size()) {
        if (showInterstitialAdsTypePrioty.empty()) {
            Finish(showResult, 0);
        } else {
            InterstitialFromMediation(std::move(showResult));
        }
        return;
    }
    const ObjectRef<AdManager> self(this);
    // showResult is copied into the callback, not moved, since the callback passes it on either to
    // the next provider or to Finish.
    showInterstitialAdsTypePrioty[index]([self, index, showResult](int result) {
        AdManager* manager = self.Get();
        if (manager == nullptr) {
            return;
        }
        if (result == 0) {
            manager->InterstitialFromProvider(index + 1, showResult);
            return;
        }
        // Any answer other than 0 ends the search and reaches the caller unchanged, but only a 1
        // restarts the interval.
        manager->Finish(showResult, result);
    });
}

void AdManager::ShowRewardVideo(AdsType adsType, std::function<void(int)> showResult,
                                std::function<void(int)> readyOK) {
    // Only a pending request stands in the way here: the interstitial countdown does not hold back
    // a rewarded video.
    if (busy_) {
        Log::Info("An advertisement is already on its way: this request is answered 0");
        if (showResult) {
            showResult(0);
        }
        return;
    }
    busy_ = true;
    PauseSound();
    if (useMediation) {
        RewardFromMediation(std::move(showResult), std::move(readyOK));
    } else {
        RewardFromProvider(0, adsType, std::move(showResult), std::move(readyOK));
    }
}

void AdManager::RewardFromMediation(std::function<void(int)> showResult,
                                    std::function<void(int)> readyOK) {
    AdMediationClient* client = AdMediationClient::instance();
    if (client == nullptr) {
        Finish(showResult, 0);
        return;
    }
    // The loading display stays up through ready(1) and is taken down by the final answer, or by
    // ready(0) when no video comes.
    ShowLoading(true);
    const ObjectRef<AdManager> self(this);
    auto finish = [self, showResult](int result) {
        AdManager* manager = self.Get();
        if (manager == nullptr) {
            return;
        }
        ShowLoading(false);
        manager->Finish(showResult, result == 1 ? 1 : 0);
    };
    // Both callbacks hold showResult because either can end the request: ready with 0 when nothing
    // loads, finish once a video was shown. On ready(1) the request stays pending and busy_ stays
    // set until finish is called.
    auto ready = [self, showResult, readyOK = std::move(readyOK)](int result) {
        Log::Info("ShowRewardVideo result ", result);
        if (result == 1) {
            if (readyOK) {
                readyOK(1);
            }
            return;
        }
        // No video could be loaded: no finish will come.
        if (AdManager* manager = self.Get()) {
            ShowLoading(false);
            manager->Finish(showResult, 0);
        }
    };
    client->ShowRewardVideo(std::move(finish), std::move(ready));
}

// A provider reports in two steps. ready(0) moves on to the next index, and ready(1) tells the
// caller and leaves the end of the request to the result callback.
void AdManager::RewardFromProvider(std::size_t index, AdsType adsType,
                                   std::function<void(int)> showResult,
                                   std::function<void(int)> readyOK) {
    if (index >= showRewardAdsTypePrioty.size()) {
        if (showRewardAdsTypePrioty.empty()) {
            Finish(showResult, 0);
        } else {
            RewardFromMediation(std::move(showResult), std::move(readyOK));
        }
        return;
    }
    const ObjectRef<AdManager> self(this);
    auto ready = [self, index, adsType, showResult, readyOK](int result) {
        AdManager* manager = self.Get();
        if (manager == nullptr) {
            return;
        }
        if (result == 1) {
            if (readyOK) {
                readyOK(1);
            }
            return;
        }
        manager->RewardFromProvider(index + 1, adsType, showResult, readyOK);
    };
    auto result = [self, showResult](int answer) {
        if (AdManager* manager = self.Get()) {
            manager->Finish(showResult, answer);
        }
    };
    showRewardAdsTypePrioty[index](adsType, std::move(ready), std::move(result));
}

}  // namespace gemfall
