#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "commerce/AdManager.h"
#include "commerce/AdMediationClient.h"
#include "platform/ads/AdFixture.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"

namespace gemfall::test {
namespace {

// The real advertising manager and client over the desktop's stand-in
// network, on the headless clock: an ad loads in half a second and runs two.
class AdManagerTest : public EngineTest {
protected:
    // The settings must be in place before Initialize(), because loading begins there; a failure
    // chosen by a derived fixture thus already hits the first loads.
    explicit AdManagerTest(AdStandInSettings settings = {}) {
        UseQuickAds(settings);
        ads_ = AdManager::instance();
        client_ = AdMediationClient::instance();
        client_->Initialize();
        // Initialised, and one ad of each kind loaded.
        Step(kSecond);
    }
    // A test that stops at a failed ASSERT may leave an advertisement up and the sound paused, and
    // both would carry over into the next test.
    ~AdManagerTest() override {
        StandInAdNetwork::Use(AdStandInSettings{});
        AudioListener::SetPause(false);
    }

    static StandInAdNetwork& Stand() { return StandInAdNetwork::Instance(); }

    // Runs frames until the stand-in's screen is up (at most `seconds`).
    bool WaitForScreen(float seconds = 3.0f) {
        // The limit is in frames, so a screen that does not come ends in a false result instead of
        // a hang.
        for (int i = 0; i < static_cast<int>(seconds * kSecond) && !Stand().IsShowing(); ++i) {
            Step();
        }
        return Stand().IsShowing();
    }
    // The player presses one of the screen's buttons, once it shows.
    bool Press(Button* button) {
        // A button may appear late, such as a close button that waits for the video to end, so up
        // to ten seconds are stepped. The null test comes before the dereference and ends the loop
        // at once.
        for (int i = 0;
             i < 10 * kSecond && button != nullptr && !button->gameObject().activeInHierarchy();
             ++i) {
            Step();
        }
        // The loop also ends when time runs out, so the condition has to be looked at again.
        if (button == nullptr || !button->gameObject().activeInHierarchy()) {
            return false;
        }
        button->onClick.Invoke();
        // Gives the closing and the answer some frames to reach the caller, so tests may check
        // heard_ straight after Press().
        Step(10);
        return true;
    }

    AdManager* ads_ = nullptr;
    AdMediationClient* client_ = nullptr;
    // Keeps the answers in the order they came, so a second answer to one request shows up as an
    // extra entry.
    std::vector<int> heard_;
    // The callback captures the fixture, so it may be called only while the test object lives.
    std::function<void(int)> Listen() {
        return [this](int result) { heard_.push_back(result); };
    }
};

TEST_F(AdManagerTest, InterstitialsShowAtMostOncePerIntervalAndTheCountdownFreezesInTheBackground) {
    ASSERT_FLOAT_EQ(ads_->interstitialRefreshTime, 40.0f) << "from the game settings";
    // With the second spent in the constructor this makes ten seconds of the forty.
    Step(9 * kSecond);
    ads_->ShowInterstitial(Listen());
    EXPECT_EQ(heard_, std::vector<int>{0}) << "ten seconds in: at once";
    Step();
    EXPECT_FALSE(Stand().IsShowing()) << "without touching the package";

    // Forty seconds of play, but ten of them in the background.
    engine().SetApplicationPaused(true);
    Step(10 * kSecond);
    engine().SetApplicationPaused(false);
    // 10 + 10 + 21 = 41 seconds have passed, but only 31 of them in the foreground, so the request
    // must still be refused.
    Step(21 * kSecond);
    ads_->ShowInterstitial(Listen());
    EXPECT_EQ(heard_, (std::vector<int>{0, 0})) << "the background did not count";
    // 31 + 11 = 42 seconds in the foreground, past the interval of 40.
    Step(11 * kSecond);
    ASSERT_TRUE(ads_->IsTimeShowInterstitial());

    ads_->ShowInterstitial(Listen());
    ASSERT_TRUE(WaitForScreen());
    EXPECT_TRUE(AudioListener::IsPaused()) << "sound waits for the advertisement";
    ASSERT_TRUE(Press(Stand().screen().closeButton()));
    EXPECT_EQ(heard_, (std::vector<int>{0, 0, 1}));
    EXPECT_FALSE(AudioListener::IsPaused());
    // Asked right after the close, so the 0 shows that the countdown was started again by the
    // advertisement.
    ads_->ShowInterstitial(Listen());
    EXPECT_EQ(heard_, (std::vector<int>{0, 0, 1, 0})) << "the next interval has begun";
}

// How a rewarded video ends, and what the caller hears.
TEST_F(AdManagerTest, ARewardedVideoAnswersOneOnlyWhenWatchedToItsRewardAndClosed) {
    struct Case {
        const char* name;
        AdFailure failure;
        bool skip;
        int answer;
    };
    const std::vector<Case> cases = {
        {"watched to the end and closed", AdFailure::None, false, 1},
        {"skipped before the reward", AdFailure::None, true, 0},
        {"closed by itself halfway", AdFailure::Close, false, 0},
        {"failing to display", AdFailure::Show, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdStandInSettings settings;
        settings.failure = c.failure;
        UseQuickAds(settings);
        heard_.clear();
        // A marker value: a rewarded video puts the countdown back to about 40, while in the other
        // cases it can only run down from 5.
        ads_->showInterstitialTime = 5.0f;
        ads_->ShowRewardVideo(AdsType::gameReward, Listen());
        // The two failures end without the player, so there is no button to press and the loop
        // below just waits for the answer.
        if (c.failure == AdFailure::None) {
            ASSERT_TRUE(WaitForScreen());
            ASSERT_TRUE(
                Press(c.skip ? Stand().screen().skipButton() : Stand().screen().closeButton()));
        }
        for (int i = 0; i < 5 * kSecond && heard_.empty(); ++i) {
            Step();
        }
        EXPECT_EQ(heard_, std::vector<int>{c.answer});
        EXPECT_FALSE(ads_->IsBusy());
        EXPECT_FALSE(AudioListener::IsPaused());
        if (c.answer == 1) {
            // Not exactly 40, since Press() steps some frames after the countdown was reset.
            EXPECT_GT(ads_->showInterstitialTime, 39.0f) << "it counts as the interstitial";
        } else {
            EXPECT_LT(ads_->showInterstitialTime, 5.0f);
        }
        // The next one loads for the next case.
        UseQuickAds();
        // Two seconds leave ample room for a load of half a second.
        Step(2 * kSecond);
    }
}

// The network finds no advertisement from the start: no fill, or no network.
class NoAdTest : public AdManagerTest, public ::testing::WithParamInterface<AdFailure> {
protected:
    // Static because it runs before the base class is constructed, when the object's own members
    // cannot be used yet; GetParam() is static as well.
    static AdStandInSettings Failing() {
        AdStandInSettings settings;
        settings.failure = GetParam();
        return settings;
    }
    NoAdTest() : AdManagerTest(Failing()) {}
};

TEST_P(NoAdTest, ARewardedRequestAnswersZeroAfterTheFourthFailedLoad) {
    // The preloads at start have given up by now.
    Step(12 * kSecond);
    // The preloads need 11 seconds to give up and 13 have passed, so this request starts a full
    // round of its own.
    ads_->ShowRewardVideo(AdsType::gameReward, Listen());
    // Four loads of half a second and three pauses of three seconds.
    int frames = 0;
    for (; frames < 20 * kSecond && heard_.empty(); ++frames) {
        Step();
    }
    EXPECT_EQ(heard_, std::vector<int>{0});
    // 4 × 0.5 + 3 × 3 = 11 seconds. The margins, 10 frames below and 30 above, allow for steps
    // that fall on the next frame.
    EXPECT_GE(frames, 11 * kSecond - 10);
    EXPECT_LE(frames, 11 * kSecond + 30);
    EXPECT_FALSE(ads_->IsBusy());
    EXPECT_FALSE(AudioListener::IsPaused());
}

INSTANTIATE_TEST_SUITE_P(NoFillOrNoNetwork, NoAdTest,
                         ::testing::Values(AdFailure::NoFill, AdFailure::Load),
                         [](const ::testing::TestParamInfo<AdFailure>& info) {
                             // The names become part of the test names, where GoogleTest accepts
                             // no spaces or punctuation such as hyphens.
                             return info.param == AdFailure::NoFill ? "NoFill" : "NetworkError";
                         });

TEST_F(AdManagerTest, ASecondRequestWhileOneIsPendingIsAnsweredZeroAtOnceAndTheFirstStillAnswers) {
    std::vector<std::string> heard;
    ads_->ShowRewardVideo(AdsType::gameReward,
                          [&](int r) { heard.push_back("first " + std::to_string(r)); });
    ads_->ShowRewardVideo(AdsType::gameReward,
                          [&](int r) { heard.push_back("second " + std::to_string(r)); });
    // With the countdown at zero the interval cannot be the reason for the refusal; what remains
    // is the pending video.
    ads_->showInterstitialTime = 0.0f;
    ads_->ShowInterstitial([&](int r) { heard.push_back("interstitial " + std::to_string(r)); });
    // No frame has run yet, so both refusals came from inside the calls, and the first request has
    // not been answered.
    EXPECT_EQ(heard, (std::vector<std::string>{"second 0", "interstitial 0"}));
    ASSERT_TRUE(WaitForScreen());
    ASSERT_TRUE(Press(Stand().screen().closeButton()));
    EXPECT_EQ(heard, (std::vector<std::string>{"second 0", "interstitial 0", "first 1"}));
}

// The providers tried before the mediation, in order.
TEST_F(AdManagerTest, WithoutTheMediationTheProvidersAreAskedInOrder) {
    ads_->useMediation = false;
    ads_->ShowRewardVideo(AdsType::gameReward, Listen());
    EXPECT_EQ(heard_, std::vector<int>{0}) << "no provider: 0 at once";

    std::vector<std::string> asked;
    // A provider reports through its first callback whether it has an advertisement: 0 passes the
    // request on to the next one, 1 keeps it, and the second callback then brings the result.
    ads_->showRewardAdsTypePrioty = {
        [&](AdsType, std::function<void(int)> ready, std::function<void(int)>) {
            asked.push_back("empty");
            ready(0);
        },
        [&](AdsType, std::function<void(int)> ready, std::function<void(int)> result) {
            asked.push_back("full");
            ready(1);
            result(1);
        },
    };
    heard_.clear();
    ads_->showInterstitialTime = 5.0f;
    ads_->ShowRewardVideo(AdsType::gameReward, Listen());
    EXPECT_EQ(asked, (std::vector<std::string>{"empty", "full"}));
    EXPECT_EQ(heard_, std::vector<int>{1});
    // Exact equality works here because no frame has run since the countdown was reset.
    EXPECT_FLOAT_EQ(ads_->showInterstitialTime, ads_->interstitialRefreshTime);
}

}  // namespace
}  // namespace gemfall::test
