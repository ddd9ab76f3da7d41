/*
 * Plays the lobby as a user would and checks where it leads: the helpers push SDL events and run
 * frames so the engine takes them in, and the tests then read the popups, the profile and the
 * match state. A click is aimed through the element's laid-out rectangle, so a frame has to run
 * between an element showing up and a click on it. Waits come in two kinds: a number of frames for
 * what the engine itself advances, and real time for answers from the ranking server.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "MainScene.h"
#include "app/SceneBuilders.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"
#include "fighter/PlayCharacter.h"
#include "match/GamePlayManager.h"
#include "online/RankDataManager.h"
#include "online/RankServerProcess.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/store/Base64.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowedFixture.h"
#include "profile/UserDataManager.h"
#include "shell/GameManager.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIMain.h"
#include "ui/popups/UIPopupCharacterSelect.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIPopup_Ranking.h"
#include "ui/popups/UIPopup_Respawn.h"
#include "ui/popups/UIPopup_StageSelect.h"
#include "ui/popups/UIScrollItem_Character.h"
#include "ui/popups/UIScrollItem_Stage.h"
#include "ui/popups/UIScrollView_Rank.h"

namespace gemfall::test {
namespace {

// The game in a real window, driven by mouse and key events through SDL's
// own queue, as the desktop sends them.
class LobbyWindowTest : public WindowedTest {
protected:
    // A skip or a fatal failure in the base only returns from the base's own SetUp, so both are
    // looked at here before the engine is used.
    void SetUp() override {
        WindowedTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The data folder has to be in place before the lobby loads, because the lobby is built on
        // its tables.
        data_.emplace();
        LoadIntoLobby(engine());
        ui_ = UIManager::instance();
        popups_ = ui_->GetPopup();
        // One frame lays the interface out, so that the first Click has a rectangle to aim at.
        Frame();
    }
    void TearDown() override {
        // The base goes down first, with the data folder still in place. Resetting an empty
        // optional does nothing, so a skipped test can pass through here too.
        WindowedTest::TearDown();
        data_.reset();
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine().RunFrame();
        }
    }
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // number on an error. SDL copies the event, so the parameter may end with the call. A failed
    // assertion leaves this function only, not the test that called it.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Press and release get a frame each, so the game sees the key go down and come up one after
    // the other instead of both at once.
    void Key(SDL_Scancode code) {
        for (const bool down : {true, false}) {
            SDL_Event event{};
            event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = code;
            Push(event);
            Frame();
        }
    }
    // A left click in the middle of an element of the last layout.
    void Click(const GameObject& element) {
        const auto* rect = element.GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr);
        // Interface rectangles count y from the bottom: in a window 720 high, a centre at y 100
        // becomes row 620 for SDL.
        const glm::vec2 at = rect->screenRect().center();
        const int x = static_cast<int>(at.x);
        // SDL counts rows from the top.
        const int y = window_->size().y - static_cast<int>(at.y);
        // The pointer moves first, in a frame of its own, so it already rests on the element when
        // the button goes down.
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = x;
        move.motion.y = y;
        Push(move);
        Frame();
        for (const bool down : {true, false}) {
            SDL_Event event{};
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            Push(event);
            Frame();
        }
    }
    // Frames a millisecond apart until `done`, for at most five seconds:
    // transfers take real time.
    template <class Done>
    bool FramesUntil(Done done) {
        // The limit is taken from the steady clock, which a change of the system time does not
        // move.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so that a condition met by the very last frame still counts although
        // the time is up.
        return done();
    }
    GameObject& Named(Transform& under, const std::string& path) {
        Transform* found = under.FindPath(path);
        EXPECT_NE(found, nullptr) << path;
        return found->gameObject();
    }

    UIManager* ui_ = nullptr;
    UIPopupManager* popups_ = nullptr;

private:
    // Optional so that the folder is made only once the base is up, and dropped in TearDown after
    // the base is down.
    std::optional<ShippedDataFolder> data_;
};

TEST_F(LobbyWindowTest, TheMouseOpensTheStagesEscapeClosesThemAndAStageStarts) {
    // The popup object exists while closed and is only switched on and off, so one reference
    // serves both openings.
    GameObject& stages = *popups_->Pop_StageSelect;
    Click(Named(ui_->GetMainUI()->transform(), "ButtonGameStart"));
    ASSERT_TRUE(stages.activeSelf()) << "the battle button opens the stage selection";
    Key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(stages.activeSelf()) << "the back key closes it";
    EXPECT_TRUE(ui_->IsLobby());

    Click(Named(ui_->GetMainUI()->transform(), "ButtonGameStart"));
    // The list needs some frames to be laid out before its first item can be clicked.
    Frame(10);
    auto& popup = *stages.GetComponent<UIPopup_StageSelect>();
    Click(popup.itemList.front()->gameObject());
    EXPECT_FALSE(stages.activeSelf());
    EXPECT_FALSE(ui_->IsLobby());
    EXPECT_EQ(GamePlayManager::instance()->currentStageNo, 1);
}

// The mouse opens the collection, picks the second fighter and upgrades it;
// the back key closes it and the lobby shows the fighter picked.
TEST_F(LobbyWindowTest, TheMouseOpensTheFightersAndUpgradesOne) {
    UserDataManager& profile = *UserDataManager::instance();
    // The 100 gold is exactly what the upgrade takes: the balance of 0 checked below also shows
    // that the new profile started with none.
    profile.AddGold(100);
    profile.AddCharacterCardAmount(2, 2);
    GameObject& fighters = *popups_->Pop_CharacterSelect;
    Click(Named(ui_->GetMainUI()->transform(), "ButtonCharacter"));
    ASSERT_TRUE(fighters.activeSelf());
    Frame(10);
    auto& popup = *fighters.GetComponent<UIPopupCharacterSelect>();
    // The list counts from zero and the fighters from one, so index 1 is fighter 2.
    Click(popup.itemList.at(1)->gameObject());
    EXPECT_EQ(profile.GetCurrentCharacterNo(), 2);
    ASSERT_TRUE(popup.buttonUpgrade->activeInHierarchy());
    Click(*popup.buttonUpgrade);
    EXPECT_EQ(profile.GetCharacterInfo(2)->lv, 2);
    EXPECT_EQ(profile.GetGold(), 0);
    // Gives the popup time to refresh after the upgrade; with no gold left, the disabled button is
    // the one that must show.
    Frame(40);
    EXPECT_TRUE(popup.buttonUpgradeDisable->activeInHierarchy());
    Key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(fighters.activeSelf());
    EXPECT_EQ(ui_->GetMainUI()->currentCreateCharacterNo, 2);
}

// The season board of a running ranking server, opened with the mouse from
// the lobby: another player's score on it, the board's rows loaded.
TEST_F(LobbyWindowTest, TheMouseOpensTheSeasonBoardOfARunningServer) {
    RankServerProcess server;
    auto& ranking = GameObject::Create("RankDataManager").AddComponent<RankDataManager>();
    // Address, game and board come before the first request, since they say where the requests go.
    ranking.ServerAddress = server.url();
    ranking.GameCode = "gemfall";
    ranking.BoardName = "season2";
    std::string secret;
    ranking.RequestCheckUserKey("BCDEFGHJKLUS", [&secret](int, std::optional<std::string> value) {
        // A missing value is stored as a dash, not as an empty string, so the wait below ends on a
        // refusal as well as on success.
        secret = value.value_or("-");
    });
    ASSERT_TRUE(FramesUntil([&] { return !secret.empty(); }));
    // Here -1 stands for no answer yet. The wait ends with any result from 0 up, and the assertion
    // after it tells success, 1, from the others.
    int sent = -1;
    // The player is sent as the twelve-letter key followed by the name in Base64: Bo becomes Qm8=,
    // so the whole is BCDEFGHJKLUSQm8=. The board hands it back in parts, as the name Bo and the
    // country US, which are the key's last two letters.
    ranking.RequestSendScore("BCDEFGHJKLUS" + Base64::Encode("Bo"), 700, secret,
                             [&sent](int result) { sent = result; });
    ASSERT_TRUE(FramesUntil([&] { return sent >= 0; }));
    ASSERT_EQ(sent, 1);
    // The player's own identity, as the first start makes it.
    UserDataManager::instance()->SetUserKey("ABCDEFGHJKKR");

    Click(Named(ui_->GetMainUI()->transform(), "ButtonRanking"));
    GameObject& board = *popups_->Pop_Rank;
    ASSERT_TRUE(board.activeSelf());
    auto& popup = *board.GetComponent<UIPopup_Ranking>();
    ASSERT_TRUE(FramesUntil([&] { return !popup.itemList.empty(); }));
    EXPECT_EQ(popup.itemList[0].UserName, "Bo");
    EXPECT_EQ(popup.itemList[0].Score, 700);
    EXPECT_EQ(popup.itemList[0].CountryCode, "US");
    // The rows are in the list as soon as the answer has been read; the scroll view gets a few
    // more frames to show them.
    Frame(3);
    EXPECT_TRUE(popup.scrollViewRank->gameObject().activeSelf());
    Key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(board.activeSelf());
}

// Without a mouse: the keys start on the battle button, the stage selection
// comes up with the furthest stage ready, and Enter starts it.
TEST_F(LobbyWindowTest, TheKeyboardAloneStartsAStageFromTheLobby) {
    GameObject& stages = *popups_->Pop_StageSelect;
    Key(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(stages.activeSelf()) << "the first key only shows where the focus is";
    Key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(stages.activeSelf()) << "Enter presses the battle button";
    // No arrow key follows: once the popup has settled, a stage is already selected, and for a new
    // profile that is stage 1.
    Frame(10);
    Key(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(stages.activeSelf());
    EXPECT_FALSE(ui_->IsLobby());
    EXPECT_EQ(GamePlayManager::instance()->currentStageNo, 1);
}

// A fallen player takes the respawn offer, sits through the advertisement
// and closes it with the mouse, and fights on.
TEST_F(LobbyWindowTest, AFallenPlayerComesBackThroughTheAdvertisementWithTheMouse) {
    AdStandInSettings ads;
    // Short times keep the waits below small. At sixty frames a second, loading takes 30 of the
    // 180 frames allowed for the advertisement to show, and its length is 120 of the 240 allowed
    // for the close button.
    ads.loadSeconds = 0.5f;
    ads.lengthSeconds = 2.0f;
    StandInAdNetwork::Use(ads);
    GamePlayManager& match = *GamePlayManager::instance();
    GameManager::instance()->GamePlayStart(1);
    // Bounded by frames where FramesUntil is bounded by seconds, as the match and the
    // advertisement move on with the frames. The condition is likewise asked once more at the end.
    const auto frameUntil = [&](const auto& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) {
            Frame();
        }
        return done();
    };
    ASSERT_TRUE(frameUntil([&] { return match.GetCurrentState() == GamePlayState::play; }, 300));
    PlayCharacter& player = *match.GetMyCharacter();
    player.Die(1);
    auto& offer = *popups_->Popup_Respawn->GetComponent<UIPopup_Respawn>();
    // It comes once the camera has closed in on the fall.
    ASSERT_TRUE(frameUntil([&] { return popups_->IsOpen(offer.gameObject()); }, 600));
    Click(*offer.okButton);

    StandInAdNetwork& network = StandInAdNetwork::Instance();
    ASSERT_TRUE(frameUntil([&] { return network.IsShowing(); }, 180)) << "the advertisement shows";
    Button& close = *network.screen().closeButton();
    ASSERT_TRUE(frameUntil([&] { return close.gameObject().activeInHierarchy(); }, 240));
    // The close button has only just become active; another frame lays it out for Click.
    Frame();
    Click(close.gameObject());
    // The reference still names the fighter that fell: the respawn revives that object instead of
    // making a new one.
    EXPECT_TRUE(frameUntil([&] { return player.currentHP > 0.0f; }, 60)) << "the fighter is back";
    EXPECT_FALSE(network.IsShowing());
    EXPECT_FALSE(popups_->IsOpen(offer.gameObject()));
    EXPECT_EQ(match.GetCurrentState(), GamePlayState::play);
    // The settings outlast this test, so the defaults are put back for those that follow.
    StandInAdNetwork::Use(AdStandInSettings{});
}

}  // namespace
}  // namespace gemfall::test
