#include <gtest/gtest.h>

#include <vector>

#include "audio/SoundManager.h"
#include "commerce/AdMediationClient.h"
#include "content/BrainBuilder.h"
#include "controls/PlayCameraController.h"
#include "controls/PlayController.h"
#include "fighter/PlayCharacter.h"
#include "match/GamePlayConfig.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/ads/AdFixture.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "ui/InterfaceFixture.h"
#include "ui/match/UIHPInfo.h"
#include "ui/popups/UIPopup_Respawn.h"
#include "ui/popups/UIPopup_RewardAds.h"

namespace gemfall::test {
namespace {

// The offers paid with an advertisement, on the real interface over the
// desktop's stand-in network: an ad loads in half a second and runs two.
class AdOffersTest : public InterfaceTest {
protected:
    AdOffersTest() { UseQuickAds(); }
    // The sound test ends with the audio still paused and the no-fill test with a failing network.
    // Both are process-wide, so without this reset they would carry over into the next test.
    ~AdOffersTest() override {
        StandInAdNetwork::Use(AdStandInSettings{});
        AudioListener::SetPause(false);
    }

    static const AdScreen& Ad() { return StandInAdNetwork::Instance().screen(); }
    static bool AdUp() { return StandInAdNetwork::Instance().IsShowing(); }

    UIPopup_Respawn& Respawn() { return *popups_->Popup_Respawn->GetComponent<UIPopup_Respawn>(); }
    UIPopup_RewardAds& Reward() {
        return *popups_->Popup_RewardAds->GetComponent<UIPopup_RewardAds>();
    }

    // Runs frames until `done` (at most `seconds`).
    template <class F>
    bool StepUntil(F done, float seconds) {
        // The condition is tested before each frame, so one that already holds costs no frames,
        // and once more after the last, so one met by the final frame counts. The limit is a
        // number of frames: if kSecond were 60, 0.2 seconds would give 12.
        for (int i = 0; i < static_cast<int>(seconds * kSecond) && !done(); ++i) {
            Step();
        }
        return done();
    }
    // Watches the advertisement to its close cross and clicks it.
    void WatchToTheEnd() {
        ASSERT_TRUE(StepUntil([] { return AdUp(); }, 5.0f)) << "the advertisement came up";
        Button* close = Ad().closeButton();
        ASSERT_TRUE(StepUntil([close] { return close->gameObject().activeInHierarchy(); }, 5.0f));
        Step();
        Click(close->gameObject());
        Step(10);
    }

    // Answers in the order they arrive, so a test can check that one came exactly once as well as
    // its value. The callback writes through this and must not be called after the fixture is
    // gone.
    std::vector<int> heard_;
    std::function<void(int)> Listen() {
        return [this](int result) { heard_.push_back(result); };
    }
};

// The frames are counted around the three-second mark: 2 seconds leave a third of the gauge, the
// next step stops 5 frames short, and 8 more end 3 frames past it. The last 2 seconds would catch
// a second answer.
TEST_F(AdOffersTest, WithNoInputTheRespawnOfferLapsesWithZeroOnceAfterThreeSecondsOfGameTime) {
    popups_->OpenPopup_Respawn(1, 0, Listen());
    Step(2 * kSecond);
    EXPECT_NEAR(Respawn().waitGauge->value(), 1.0f / 3.0f, 0.02f) << "the gauge drains";
    Step(kSecond - 5);
    EXPECT_TRUE(heard_.empty());
    Step(8);
    EXPECT_EQ(heard_, std::vector<int>{0});
    EXPECT_FALSE(popups_->IsOpen(*popups_->Popup_Respawn));
    Step(2 * kSecond);
    EXPECT_EQ(heard_, std::vector<int>{0}) << "exactly once";
}

// A player who falls watches the advertisement and fights on: the bots wait
// while it plays, the fighter comes back protected with its bar, and the
// analytics hear both ends.
TEST_F(AdOffersTest, AFallenPlayerWatchesTheAdvertisementAndComesBackProtected) {
    LogCapture log;
    GamePlayManager& match = *GamePlayManager::instance();
    GameManager::instance()->GamePlayStart(1);
    ASSERT_TRUE(StepUntil([&] { return match.GetCurrentState() == GamePlayState::play; }, 5.0f));
    PlayCharacter& player = *match.GetMyCharacter();
    player.Die(1);
    ASSERT_TRUE(StepUntil([&] { return popups_->IsOpen(*popups_->Popup_Respawn); }, 2.0f))
        << "the offer opened";
    EXPECT_FALSE(match.gamePauseShowAds) << "the fight goes on behind the offer";

    Click(*Respawn().okButton);
    // The flag is checked straight after the click, before the ad is on screen, so the bots are
    // held while it loads too.
    EXPECT_TRUE(match.gamePauseShowAds) << "the bots wait for the advertisement";
    EXPECT_TRUE(log.Contains("Analytics: Ads_RespawnStart"));
    ASSERT_TRUE(StepUntil([] { return AdUp(); }, 5.0f));
    EXPECT_TRUE(AudioListener::IsPaused()) << "the game is quiet under the advertisement";
    EXPECT_TRUE(popups_->IsOpen(*popups_->Popup_Respawn)) << "no answer before the end";
    WatchToTheEnd();
    ASSERT_TRUE(StepUntil([&] { return player.currentHP > 0.0f; }, 2.0f)) << "respawned";
    EXPECT_FALSE(popups_->IsOpen(*popups_->Popup_Respawn));
    EXPECT_FALSE(match.gamePauseShowAds);
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_TRUE(player.Immortal()) << "protected for a while";
    ASSERT_TRUE(player.hpUI);
    EXPECT_TRUE(player.hpUI->gameObject().activeInHierarchy()) << "the bar is back";
    EXPECT_TRUE(log.Contains("Analytics: Ads_RespawnFinish"));
    EXPECT_EQ(match.GetCurrentState(), GamePlayState::play);
}

// The fall has its moment before the offer: the camera closes in on the
// fallen fighter and the controls go. Declined, they stay away through the
// defeat; taken, the camera follows again and the controls come back.
TEST_F(AdOffersTest, AFallClosesTheCameraInBeforeTheOfferAndKeepsTheControlsAwayUntilARespawn) {
    GamePlayManager& match = *GamePlayManager::instance();
    PlayCameraController& camera = *PlayCameraController::Find();
    // Read before the first match, so both rounds measure against the same height: at 10, closing
    // in must bring the camera below 7 and the respawn must return it to within 0.01.
    const float height = camera.transform().localPosition().y;
    const float wait = GamePlayConfig::instance()->deathCameraTime;
    for (const bool watch : {false, true}) {
        GameManager::instance()->GamePlayStart(1);
        ASSERT_TRUE(
            StepUntil([&] { return match.GetCurrentState() == GamePlayState::play; }, 5.0f));
        PlayController& controls = *PlayController::Find();
        ASSERT_TRUE(controls.gameObject().activeInHierarchy());
        PlayCharacter& player = *match.GetMyCharacter();
        player.Die(1);
        // Stops two frames short of the configured wait, where the offer must still be closed; it
        // then has 0.2 seconds to open.
        Step(static_cast<int>(wait * kSecond) - 2);
        EXPECT_FALSE(popups_->IsOpen(*popups_->Popup_Respawn)) << "the camera's moment first";
        EXPECT_TRUE(camera.IsClosingIn());
        EXPECT_LT(camera.transform().localPosition().y, height * 0.7f);
        EXPECT_FALSE(controls.gameObject().activeInHierarchy()) << "no stick over a fallen fighter";
        ASSERT_TRUE(StepUntil([&] { return popups_->IsOpen(*popups_->Popup_Respawn); }, 0.2f));
        if (!watch) {
            Respawn().OnCancel();
            // Checked on every frame because controls that came back briefly and vanished again
            // would pass a single check at the end.
            for (int i = 0; i < 2 * kSecond; ++i) {
                Step();
                ASSERT_FALSE(controls.gameObject().activeInHierarchy())
                    << "the controls stay away through the defeat, frame " << i;
            }
            EXPECT_EQ(match.GetCurrentState(), GamePlayState::gameend);
            match.ExitPlay();
            Step(kSecond);
            continue;
        }
        Click(*Respawn().okButton);
        WatchToTheEnd();
        ASSERT_TRUE(StepUntil([&] { return player.currentHP > 0.0f; }, 2.0f)) << "respawned";
        EXPECT_FALSE(camera.IsClosingIn()) << "the camera follows again";
        EXPECT_TRUE(controls.gameObject().activeInHierarchy()) << "the controls are back";
        Step(kSecond);
        EXPECT_NEAR(camera.transform().localPosition().y, height, 0.01f) << "at its own height";
    }
}

// With no advertisement to be had the offer says so and its gauge runs on;
// it lapses once, and the step is lost.
TEST_F(AdOffersTest, WithNoFillTheOfferSaysSoAndLapsesOnceIntoALostStep) {
    // Replaces the settings from the constructor, and does so before the match starts so that no
    // rewarded ad is ready when the player falls.
    AdStandInSettings settings;
    settings.failure = AdFailure::NoFill;
    UseQuickAds(settings);
    GamePlayManager& match = *GamePlayManager::instance();
    GameManager::instance()->GamePlayStart(1);
    ASSERT_TRUE(StepUntil([&] { return match.GetCurrentState() == GamePlayState::play; }, 5.0f));
    ASSERT_FALSE(StandInAdNetwork::Instance().IsReady(
        AdFormat::Rewarded, AdMediationClient::instance()->rewardedAdUnitId))
        << "the load at start found nothing";
    match.GetMyCharacter()->Die(1);
    Step();
    Step(kSecond);
    Click(*Respawn().okButton);
    // The order matters here: the notice appears with the offer still open and the match
    // undecided, then the offer closes within 3 seconds, and one frame later the match has ended.
    ASSERT_TRUE(StepUntil([&] { return Respawn().failureNotice->activeSelf(); }, 15.0f));
    EXPECT_TRUE(popups_->IsOpen(*popups_->Popup_Respawn)) << "still open, saying so";
    EXPECT_FALSE(match.gamePauseShowAds);
    EXPECT_NE(match.GetCurrentState(), GamePlayState::gameend) << "no answer yet";
    ASSERT_TRUE(StepUntil([&] { return !popups_->IsOpen(*popups_->Popup_Respawn); }, 3.0f));
    Step();
    EXPECT_EQ(match.GetCurrentState(), GamePlayState::gameend);
}

// In the town between two steps the healer's offer, paid with a watched
// advertisement, fills the fighter's HP; the controls come back after.
TEST_F(AdOffersTest, TheHealerInTheTownHealsTheFighterForAWatchedAdvertisement) {
    // The arenas are changed before GamePlayStart(2) so the step runs with these figures. An empty
    // reference and an arena without StageInfo both give null and are passed over.
    for (const ObjectRef<GameObject>& arena : StageList::instance()->stageList) {
        if (StageInfo* info = arena ? arena->GetComponent<StageInfo>() : nullptr) {
            info->battleAreaStartTime = 2.0f;
            info->battleAreaSpeed = 8.0f;
            info->finishBattleAreaSize = -1.0f;
        }
    }
    Profile().SetCurrentStageNo(2);
    Profile().SetCurrentStageStep(0);
    GamePlayManager& match = *GamePlayManager::instance();
    GameManager::instance()->GamePlayStart(2);
    PlayCharacter& player = *match.GetMyCharacter();
    ASSERT_TRUE(BrainBuilder::AttachBrain(player, 1));
    GameObject& nextStep = *popups_->Pop_StageNextStep;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The condition also acts: it runs before every frame and renews the immortality while
            // the match is in play, so the fighter lasts until the step is cleared even if match
            // code resets the flag.
            if (match.GetCurrentState() == GamePlayState::play) {
                player.immortal = true;
            }
            return nextStep.activeSelf();
        },
        150.0f))
        << "the first step was cleared";
    Step(62);
    Press(Key::Enter);
    Press(Key::Enter);
    ASSERT_TRUE(StepUntil([&] { return match.isHealAdsEnable; }, 5.0f)) << "in the town";
    // Starting from 1 HP makes the heal measurable, and the target includes the bonus: with hp 100
    // and HPAdd 20 the fighter must end at 120, not 100.
    player.immortal = false;
    player.currentHP = 1.0f;

    match.CheckHealer();
    Step();
    ASSERT_TRUE(popups_->IsOpen(*popups_->Popup_RewardAds));
    Click(*Reward().watchButton);
    WatchToTheEnd();
    EXPECT_FALSE(popups_->IsOpen(*popups_->Popup_RewardAds));
    EXPECT_FLOAT_EQ(player.currentHP, player.hp + player.HPAdd) << "healed in full";
    EXPECT_FALSE(match.isHealAdsEnable) << "the healer has given its heal";
}

// The callback's values tell the outcomes apart: 1 for an ad watched to the end, 0 for a skipped
// one, -1 for leaving by the back key. Only 0 leaves the offer open, so one opening can answer
// more than once, as the final 0 then -1 shows.
TEST_F(AdOffersTest, TheTownOfferGrantsOnlyAWatchedAdvertisementAndStaysOpenOtherwise) {
    LogCapture log;
    popups_->OpenPopup_RewardAds(2, Listen());
    Step();
    Click(*Reward().watchButton);
    EXPECT_TRUE(log.Contains("Analytics: Ads_RewardStart Type=2"));
    WatchToTheEnd();
    EXPECT_EQ(heard_, std::vector<int>{1});
    EXPECT_FALSE(popups_->IsOpen(*popups_->Popup_RewardAds));
    EXPECT_TRUE(log.Contains("Analytics: Ads_RewardFinish Type=2"));

    // Skipped: nothing, and the offer waits for another try or a Cancel.
    heard_.clear();
    Step(kSecond);
    popups_->OpenPopup_RewardAds(1, Listen());
    Step();
    Click(*Reward().watchButton);
    ASSERT_TRUE(StepUntil([] { return AdUp(); }, 5.0f));
    Step();
    Click(Ad().skipButton()->gameObject());
    ASSERT_TRUE(StepUntil([&] { return !heard_.empty(); }, 1.0f));
    EXPECT_EQ(heard_, std::vector<int>{0});
    EXPECT_TRUE(popups_->IsOpen(*popups_->Popup_RewardAds));
    EXPECT_TRUE(Reward().failureNotice->activeSelf());
    PressBack();
    EXPECT_EQ(heard_, (std::vector<int>{0, -1}));
    EXPECT_FALSE(popups_->IsOpen(*popups_->Popup_RewardAds));
}

// Keys that walk the menus do nothing on the advertisement: Enter must not
// send the player to the advertised page; Escape takes the close cross once
// it shows.
TEST_F(AdOffersTest, OnTheAdvertisementEnterPressesNothingAndEscapeClosesItWhenAllowed) {
    LogCapture log;
    popups_->OpenPopup_RewardAds(1, Listen());
    Step();
    Click(*Reward().watchButton);
    ASSERT_TRUE(StepUntil([] { return AdUp(); }, 5.0f));
    // These keys go in before the close button is showing, so even Escape must leave the ad up.
    // The PressBack further down is sent once the button is active and does close it.
    for (const Key key : {Key::Enter, Key::Down, Key::Enter, Key::Escape}) {
        Press(key);
    }
    EXPECT_FALSE(log.Contains("OnRewardedAdClickedEvent"));
    EXPECT_TRUE(AdUp()) << "no close before the reward";
    Button* close = Ad().closeButton();
    ASSERT_TRUE(StepUntil([close] { return close->gameObject().activeInHierarchy(); }, 5.0f));
    PressBack();
    ASSERT_TRUE(StepUntil([&] { return !heard_.empty(); }, 1.0f));
    EXPECT_EQ(heard_, std::vector<int>{1});
    EXPECT_FALSE(log.Contains("OnRewardedAdClickedEvent"));
}

TEST_F(AdOffersTest, SoundTurnedOffStaysOffAfterTheAdvertisement) {
    Profile().SetSoundState(1);
    SoundManager::ApplySoundState(1);
    popups_->OpenPopup_RewardAds(1, Listen());
    Step();
    Click(*Reward().watchButton);
    WatchToTheEnd();
    EXPECT_EQ(heard_, std::vector<int>{1});
    // The ad pauses the same listener, so simply unpausing at its end would turn on sound the
    // player had switched off; the earlier state has to come back.
    EXPECT_TRUE(AudioListener::IsPaused());
}

}  // namespace
}  // namespace gemfall::test
