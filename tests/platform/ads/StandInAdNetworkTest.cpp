#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gemfall::test {
namespace {

using Events = std::vector<std::string>;

// How the player meets the ad once it was asked to show.
enum class Play { Watch, Skip, Wait };

// One path through an ad's life. The expected list is complete and ordered, so an extra event
// fails the case as surely as a missing one.
struct PathCase {
    const char* name;
    AdFormat format;
    AdStandInSettings settings;
    // False leaves the network uninitialised, so the load itself must fail.
    bool initialise;
    Play play;
    Events expected;
};

// Four seconds is short enough for the cross of both formats to appear at the end of the ad, since
// an interstitial waits five at most. The load time keeps its default.
AdStandInSettings With(AdFailure failure, float fill = 1.0f) {
    AdStandInSettings settings;
    settings.fill = fill;
    settings.failure = failure;
    settings.lengthSeconds = 4.0f;
    return settings;
}

// AdTest is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class AdPathTest : public AdTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(AdPathTest, EventsComeInTheOrderOfTheirPath) {
    const PathCase& c = GetParam();
    StandInAdNetwork::Use(c.settings);
    if (c.initialise) {
        Initialise();
    }
    // Load and Show are called on every path, even those where the load must fail. The failed ones
    // then also get "ad not ready" from the show.
    network.Load(c.format, "unit");
    Seconds(c.settings.loadSeconds + 0.1f);
    network.Show(c.format, "unit");
    // False on every path: either no ad was loaded, or the show has just used it up.
    EXPECT_EQ(network.IsReady(c.format, "unit"), false);
    switch (c.play) {
        case Play::Watch:
            // Polls frame by frame for the cross and gives up after 10 * 60 = 600 frames, so a
            // cross that never comes ends in a failed test instead of a hang.
            for (int frame = 0; frame < 10 * kFramesPerSecond && !Shown(network.screen().closeButton());
                 ++frame) {
                Step();
            }
            Press(network.screen().closeButton());
            break;
        case Play::Skip:
            // One second into a four-second ad, well before the reward is due.
            Seconds(1.0f);
            Press(network.screen().skipButton());
            break;
        case Play::Wait:
            break;
    }
    // Runs past the ad's full length even if it was closed early. That leaves time for the Close
    // failure to cut the ad short, and a reward wrongly granted later would still land in the
    // list.
    Seconds(c.settings.lengthSeconds + 1.0f);
    EXPECT_EQ(listener.events, c.expected);
    EXPECT_FALSE(network.IsShowing());
    EXPECT_FALSE(network.screen().isOpen());
}

// The last argument makes each case's name part of the test name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, AdPathTest,
    ::testing::Values(
        PathCase{"RewardedWatchedToTheEnd",
                 AdFormat::Rewarded,
                 With(AdFailure::None),
                 true,
                 Play::Watch,
                 {"loaded rewarded unit", "displayed rewarded unit", "rewarded unit",
                  "hidden rewarded unit"}},
        PathCase{"InterstitialWatchedUntilItsCross",
                 AdFormat::Interstitial,
                 With(AdFailure::None),
                 true,
                 Play::Watch,
                 {"loaded interstitial unit", "displayed interstitial unit",
                  "hidden interstitial unit"}},
        PathCase{"RewardedSkippedForfeitsTheReward",
                 AdFormat::Rewarded,
                 With(AdFailure::None),
                 true,
                 Play::Skip,
                 {"loaded rewarded unit", "displayed rewarded unit", "hidden rewarded unit"}},
        PathCase{"RewardedClosedEarlyByFailure",
                 AdFormat::Rewarded,
                 With(AdFailure::Close),
                 true,
                 Play::Wait,
                 {"loaded rewarded unit", "displayed rewarded unit", "hidden rewarded unit"}},
        PathCase{"NoFill",
                 AdFormat::Rewarded,
                 With(AdFailure::NoFill),
                 true,
                 Play::Wait,
                 {"load failed rewarded unit no fill",
                  "display failed rewarded unit ad not ready"}},
        PathCase{"FillZero",
                 AdFormat::Interstitial,
                 With(AdFailure::None, 0.0f),
                 true,
                 Play::Wait,
                 {"load failed interstitial unit no fill",
                  "display failed interstitial unit ad not ready"}},
        PathCase{"LoadError",
                 AdFormat::Rewarded,
                 With(AdFailure::Load),
                 true,
                 Play::Wait,
                 {"load failed rewarded unit network error",
                  "display failed rewarded unit ad not ready"}},
        PathCase{"ShowError",
                 AdFormat::Interstitial,
                 With(AdFailure::Show),
                 true,
                 Play::Wait,
                 {"loaded interstitial unit", "display failed interstitial unit show error"}},
        PathCase{"LoadBeforeInitialise",
                 AdFormat::Rewarded,
                 With(AdFailure::None),
                 false,
                 Play::Wait,
                 {"load failed rewarded unit not initialised",
                  "display failed rewarded unit ad not ready"}}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

using StandInAdNetworkTest = AdTest;

TEST_F(StandInAdNetworkTest, AnswersOnALaterFrameNeverInsideTheCall) {
    bool initialised = false;
    network.Initialize([&initialised] { initialised = true; });
    // Issued while initialising is still under way. Even this immediate refusal must wait for the
    // next frame.
    network.Load(AdFormat::Rewarded, "early");
    EXPECT_FALSE(initialised);
    EXPECT_TRUE(listener.events.empty());
    // Also the first of the twelve steps counted below: 0.2 * 60 = 12, and the thirteenth brings
    // the answer.
    Step();
    EXPECT_EQ(listener.events, Events{"load failed rewarded early not initialised"});
    // 0.2 s: twelve steps to count it down, the answer in the frame after.
    Step(11);
    EXPECT_FALSE(initialised);
    EXPECT_FALSE(network.IsInitialized());
    Step();
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(network.IsInitialized());

    network.Load(AdFormat::Rewarded, "unit");
    Seconds(1.1f);
    EXPECT_TRUE(network.IsReady(AdFormat::Rewarded, "unit"));
    listener.events.clear();
    network.Show(AdFormat::Rewarded, "unit");
    // The state flips inside the call, but the event follows a frame later.
    EXPECT_TRUE(network.IsShowing());
    EXPECT_TRUE(listener.events.empty());
    Step();
    EXPECT_EQ(listener.events, Events{"displayed rewarded unit"});
}

TEST_F(StandInAdNetworkTest, AShowUsesTheAdUpAndOnlyANewLoadMakesItReady) {
    Loaded(AdFormat::Interstitial);
    // Loading what is loaded, or loading, changes nothing.
    network.Load(AdFormat::Interstitial, "unit");
    // Long enough for a second load to finish, so one that was wrongly started would add an event.
    Seconds(1.5f);
    EXPECT_EQ(listener.events, Events{"loaded interstitial unit"});
    EXPECT_TRUE(network.IsReady(AdFormat::Interstitial, "unit"));
    // Readiness belongs to the pair of format and unit; sharing just one of them is not enough.
    EXPECT_FALSE(network.IsReady(AdFormat::Rewarded, "unit"));
    EXPECT_FALSE(network.IsReady(AdFormat::Interstitial, "other"));

    network.Show(AdFormat::Interstitial, "unit");
    EXPECT_FALSE(network.IsReady(AdFormat::Interstitial, "unit"));
    // Just past the five seconds after which a long interstitial shows its cross.
    Seconds(5.1f);
    Press(network.screen().closeButton());
    network.Show(AdFormat::Interstitial, "unit");
    // Leaves frames for both the "hidden" of the closed ad and the failure of the new show, which
    // must come last.
    Step(2);
    EXPECT_EQ(listener.events.back(), "display failed interstitial unit ad not ready");

    network.Load(AdFormat::Interstitial, "unit");
    // Asked again while the first request is still loading, this must neither restart the wait nor
    // queue another ad. Ready after 0.5 + 0.6 seconds shows the first.
    network.Load(AdFormat::Interstitial, "unit");
    Seconds(0.5f);
    EXPECT_FALSE(network.IsReady(AdFormat::Interstitial, "unit"));
    Seconds(0.6f);
    EXPECT_TRUE(network.IsReady(AdFormat::Interstitial, "unit"));
    // Four loads were requested in this test, counting the one in Loaded, but only two led to an
    // ad.
    EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "loaded interstitial unit"),
              2);
}

TEST_F(StandInAdNetworkTest, RewardedCountsDownWithSkipThenGrantsAndShowsItsCross) {
    AdStandInSettings settings;
    settings.lengthSeconds = 3.0f;
    StandInAdNetwork::Use(settings);
    Loaded(AdFormat::Rewarded);
    network.Show(AdFormat::Rewarded, "unit");
    const AdScreen& screen = network.screen();
    Step();
    EXPECT_TRUE(screen.isOpen());
    EXPECT_TRUE(Shown(screen.skipButton()));
    EXPECT_FALSE(Shown(screen.closeButton()));
    EXPECT_FALSE(Shown(screen.rewardCaption()));
    // The label rounds up: one frame in, about 2.98 seconds are left and it reads 3. It later
    // reads 2 at about 1.48 and 1 at about 0.48.
    EXPECT_EQ(screen.ringSeconds()->text(), "3");

    Seconds(1.5f);
    EXPECT_EQ(screen.ringSeconds()->text(), "2");
    // 1.5 of 3 seconds is half the ring; the tolerance takes in the one frame stepped earlier.
    EXPECT_NEAR(screen.ring()->fillAmount, 0.5f, 0.02f);
    EXPECT_TRUE(Shown(screen.ring()));
    // The game's clock stopped (a pause) does not hold the ad.
    Time::SetTimeScale(0.0f);
    // If the ad followed the scaled clock, the label would still read 2 after this wait.
    Seconds(1.0f);
    EXPECT_EQ(screen.ringSeconds()->text(), "1");
    EXPECT_FALSE(Shown(screen.closeButton()));

    Seconds(0.5f);
    EXPECT_TRUE(Shown(screen.closeButton()));
    EXPECT_FALSE(Shown(screen.skipButton()));
    EXPECT_FALSE(Shown(screen.ring()));
    EXPECT_TRUE(Shown(screen.rewardCaption()));
    // The cross and the caption change in the frame the countdown ends, and the reward event is
    // delivered in the next.
    Step();
    EXPECT_EQ(listener.events.back(), "rewarded unit");
    // The ad stays until the player closes it.
    Seconds(10.0f);
    EXPECT_TRUE(network.IsShowing());
    Press(screen.closeButton());
    EXPECT_FALSE(screen.isOpen());
    Step();
    EXPECT_EQ(listener.events.back(), "hidden rewarded unit");
}

// The cross comes after the shorter of the ad's length and five seconds: 5 for a 15-second ad, 2
// for a 2-second one.
TEST_F(StandInAdNetworkTest, InterstitialHasNoSkipAndItsCrossAfterFiveSecondsAtMost) {
    struct Case {
        float length;
        float crossAfter;
    };
    for (const Case& c : {Case{15.0f, 5.0f}, Case{2.0f, 2.0f}}) {
        SCOPED_TRACE(c.length);
        AdStandInSettings settings;
        settings.lengthSeconds = c.length;
        StandInAdNetwork::Use(settings);
        Loaded(AdFormat::Interstitial);
        network.Show(AdFormat::Interstitial, "unit");
        Step();
        // The label counts down to the cross, not to the end of the ad, so the 15-second ad starts
        // at 5.
        EXPECT_EQ(network.screen().ringSeconds()->text(),
                  std::to_string(static_cast<int>(c.crossAfter)));
        // Together with the single step above this ends just short of the limit, about 4.92 of 5
        // seconds, and the next 0.1 passes it.
        Seconds(c.crossAfter - 0.1f);
        EXPECT_FALSE(Shown(network.screen().closeButton()));
        EXPECT_FALSE(Shown(network.screen().skipButton()));
        Seconds(0.1f);
        EXPECT_TRUE(Shown(network.screen().closeButton()));
        EXPECT_FALSE(Shown(network.screen().skipButton()));
        EXPECT_FALSE(Shown(network.screen().rewardCaption()));
        // Closing is needed before the next pass, which loads and shows the same unit again.
        Press(network.screen().closeButton());
        EXPECT_FALSE(network.IsShowing());
    }
}

TEST_F(StandInAdNetworkTest, FailureCloseCutsTheAdShortHalfwayWithoutAReward) {
    AdStandInSettings settings = With(AdFailure::Close);
    settings.lengthSeconds = 6.0f;
    StandInAdNetwork::Use(settings);
    Loaded(AdFormat::Rewarded);
    network.Show(AdFormat::Rewarded, "unit");
    // Half of six seconds is 3.0, so the ad must be up at 2.9 and gone at 3.1.
    Seconds(2.9f);
    EXPECT_TRUE(network.IsShowing());
    Seconds(0.2f);
    EXPECT_FALSE(network.IsShowing());
    EXPECT_FALSE(network.screen().isOpen());
    // Carries the clock past the full six seconds, when a reward still being counted down would
    // arrive.
    Seconds(5.0f);
    EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "rewarded unit"), 0);
}

TEST_F(StandInAdNetworkTest, TheCallToActionTellsAClickAndTheAdStaysUp) {
    Loaded(AdFormat::Rewarded);
    network.Show(AdFormat::Rewarded, "unit");
    Seconds(1.0f);
    Press(network.screen().callToActionButton());
    Step();
    EXPECT_EQ(listener.events.back(), "clicked rewarded unit");
    EXPECT_TRUE(network.IsShowing());
}

// Reads the back key in its Update as the game's interface root does.
class BackKeyReader final : public Component {
public:
    // The copy takes the current counts along.
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<BackKeyReader>(*this);
    }
    // Counts presses: a key that stays down adds one.
    int presses = 0;
    // Counts frames in which W is held, so it keeps growing until the key is released.
    int keysSeen = 0;

protected:
    void Update() override {
        presses += Input::GetBackKeyDown() ? 1 : 0;
        keysSeen += Input::GetKey(Key::W) ? 1 : 0;
    }
};

TEST_F(StandInAdNetworkTest, TheScreenTakesEveryPointerAndKeyOfTheGameUnderIt) {
    Canvas& gameCanvas = MakeCanvas(40, "GamePopups");
    // The button's image is 1280 x 720 and centred, so a tap at (640, 360) lands on it.
    Image& face = MakeImage(gameCanvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f}, "Button");
    Button& gameButton = face.gameObject().AddComponent<Button>();
    int clicks = 0;
    gameButton.onClick.AddListener([&clicks] { ++clicks; });
    BackKeyReader& reader = GameObject::Create("Reader").AddComponent<BackKeyReader>();
    const glm::vec2 centre{640.0f, 360.0f};
    // Pointers hit what the last layout placed.
    Step();
    Tap(centre);
    // Proves that the tap reaches the button without an ad; otherwise the unchanged count below
    // would show nothing.
    ASSERT_EQ(clicks, 1);

    AdStandInSettings settings;
    settings.lengthSeconds = 2.0f;
    StandInAdNetwork::Use(settings);
    Loaded(AdFormat::Interstitial);
    network.Show(AdFormat::Interstitial, "unit");
    Step();
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    // W is never released in this test. Hidden from the game now, it must become visible again
    // once the ad has closed.
    Queue([](InputState& in) { in.SetKey(Key::W, true); });
    PressKey(Key::Escape);
    EXPECT_EQ(reader.presses, 0);
    EXPECT_EQ(reader.keysSeen, 0);
    EXPECT_TRUE(network.IsShowing()) << "no cross yet: the back key is swallowed";

    Seconds(2.0f);
    ASSERT_TRUE(Shown(network.screen().closeButton()));
    PressKey(Key::Escape);
    EXPECT_FALSE(network.IsShowing()) << "the back key presses the cross";
    // The press that closed the ad must not reach the game as well, or a single press would act
    // twice.
    EXPECT_EQ(reader.presses, 0);
    Step();
    EXPECT_EQ(listener.events.back(), "hidden interstitial unit");
    EXPECT_GT(reader.keysSeen, 0) << "the held key is the game's again";
    // The same tap as before counts again, so closing the ad also gives the pointer back.
    Tap(centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(StandInAdNetworkTest, TheCreativeComesFromTheGameKoreanIncluded) {
    Loaded(AdFormat::Rewarded);
    network.Show(AdFormat::Rewarded, "unit");
    Step();
    EXPECT_EQ(network.screen().title()->text(), AdCreative::Default().title);
    Seconds(0.5f);
    // Ends the first ad, so that the next load and show start with the new creative.
    Press(network.screen().skipButton());

    AdCreative creative = AdCreative::Default();
    creative.title = "보석 모험";
    StandInAdNetwork::SetCreative(creative);
    network.Load(AdFormat::Rewarded, "unit");
    Seconds(1.1f);
    network.Show(AdFormat::Rewarded, "unit");
    Step();
    Text& title = *network.screen().title();
    EXPECT_EQ(title.text(), "보석 모험");
    // Four syllables give four quads, and the space draws none. In UTF-8 each syllable takes three
    // bytes, so text handled byte by byte would not come to four.
    EXPECT_EQ(title.glyphQuadCount(), 4);
}

TEST_F(StandInAdNetworkTest, OneNetworkPerEngineKeptAcrossSceneLoads) {
    // An empty scene puts nothing in place of what the load removes, so a network tied to the old
    // scene would be missed.
    engine().scenes().Register(0, "empty", [] {});
    EXPECT_EQ(&AdNetwork::Get(), static_cast<AdNetwork*>(&network));
    SceneManager::LoadScene(0);
    Step(2);
    EXPECT_EQ(&AdNetwork::Get(), static_cast<AdNetwork*>(&network));
    // The same address alone would not show that the network still works; a full load proves that
    // it still receives its frames.
    Loaded(AdFormat::Rewarded);
    EXPECT_TRUE(AdNetwork::Get().IsReady(AdFormat::Rewarded, "unit"));
}

TEST_F(StandInAdNetworkTest, AFillBetweenFillsSomeLoadsAndNotOthers) {
    AdStandInSettings settings;
    settings.fill = 0.5f;
    settings.loadSeconds = 0.0f;
    StandInAdNetwork::Use(settings);
    Initialise();
    // Each load uses its own unit, because loading a unit that is already loaded does nothing and
    // gives no event.
    for (int i = 0; i < 40; ++i) {
        network.Load(AdFormat::Rewarded, "unit" + std::to_string(i));
    }
    Step(2);
    // Every load is answered exactly once, filled or not.
    ASSERT_EQ(listener.events.size(), 40u);
    const auto filled =
        std::count_if(listener.events.begin(), listener.events.end(),
                      [](const std::string& e) { return e.starts_with("loaded"); });
    // About 20 of 40 are expected to fill. The range from 6 to 34 is wide enough for chance, yet
    // excludes a fill treated as all (40) or nothing (0).
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
}

}  // namespace
}  // namespace gemfall::test
