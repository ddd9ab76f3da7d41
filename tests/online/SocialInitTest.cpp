/*
 * Plays whole headless runs of the game and checks which analytics events they leave behind. Run
 * opens the stores, loads the main scene into the lobby, calls the test's steps there, then shuts
 * the engine down and closes the stores. Runs within one test share a data folder, so the second
 * meets what the first saved. The event log is read back as one JSON object per line, after the
 * runs have closed it.
 */
#include "online/SocialInit.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "MainScene.h"
#include "TempDir.h"
#include "online/AnalyticsService.h"
#include "online/PushMessageService.h"
#include "online/ReplayShareService.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/core/WallClock.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "profile/UserDataManager.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIMain.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall::test {
namespace {

// Whole runs of the game, headless, one after the other on one data dir: the
// main scene up to the lobby, whatever the run does there, and a shutdown.
class SocialInitTest : public ::testing::Test {
protected:
    // The stores are opened before the engine and closed after it. The inner block ends the
    // engine's life first, so its shutdown can still reach both.
    void Run(const std::function<void()>& inTheLobby) {
        ASSERT_TRUE(Prefs::Open(dir_.path()));
        AnalyticsLog::Open(dir_.path() / "logs");
        {
            EngineOptions options;
            options.seed = 12345;
            Engine engine(std::move(options));
            auto clock = std::make_unique<ManualWallClock>(0, 9 * 3600);
            // The time is set while the clock still has its concrete type, before the engine takes
            // ownership. With the fixed seed it keeps runs repeatable.
            clock->SetLocal(CivilTime{2026, 12, 23, 12, 0, 0});
            engine.SetWallClock(std::move(clock));
            LoadIntoLobby(engine);
            inTheLobby();
            engine.Shutdown();
        }
        AnalyticsLog::Close();
        Prefs::Close();
    }

    // The lobby's battle button, as the player presses it, and back.
    static void PressBattle() {
        UIMain* main = UIManager::instance()->GetMainUI();
        Transform* button = main->transform().FindPath("ButtonGameStart");
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(button, nullptr);
        // Calls the button's listeners directly, so no pointer input or frame is needed.
        button->gameObject().GetComponent<Button>()->onClick.Invoke();
        // Closes popups until none is left to close, so that the next press starts from the bare
        // lobby.
        while (UIManager::instance()->GetPopup()->ClosePopup(false)) {
        }
    }

    static UserDataManager& Profile() { return *UserDataManager::instance(); }

    std::vector<std::string> EventNames() const {
        std::istringstream lines(
            TempDir::Read(dir_.path() / "logs" / std::string(AnalyticsLog::kFileName)));
        std::vector<std::string> names;
        for (std::string line; std::getline(lines, line);) {
            names.push_back(nlohmann::json::parse(line)["name"]);
        }
        return names;
    }

    TempDir dir_{"social"};
    ShippedDataFolder data_;
};

TEST_F(SocialInitTest, TheFirstBattlePressEverIsReportedOnceAcrossPressesAndRestarts) {
    // Captures across both runs, so that a repeat after the restart would be counted too.
    LogCapture log;
    Run([] {
        // The hooks exist from the start, and the first start is marked.
        EXPECT_TRUE(SocialInit::IsInstance());
        EXPECT_TRUE(AnalyticsService::IsInstance());
        EXPECT_TRUE(PushMessageService::IsInstance());
        ASSERT_TRUE(ReplayShareService::IsInstance());
        EXPECT_FALSE(ReplayShareService::instance()->IsReady()) << "no video sharing here";
        // State 0 is already set on reaching the lobby; state 1 waits for the first battle press.
        EXPECT_TRUE(Profile().GetTraceState(0));
        EXPECT_FALSE(Profile().GetTraceState(1));
        PressBattle();
        EXPECT_TRUE(Profile().GetTraceState(1));
        PressBattle();
    });
    Run([] {
        EXPECT_TRUE(Profile().GetTraceState(1)) << "the profile remembers";
        PressBattle();
    });

    // Three presses over two runs leave one event. The file is read after the second run, so it
    // also shows that reopening the log kept the first run's line.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"1st_BattleButton"});
    int logged = 0;
    for (const std::string& line : log.lines()) {
        logged += line == "Analytics: 1st_BattleButton" ? 1 : 0;
    }
    EXPECT_EQ(logged, 1);
}

// The forms callers write, all landing in the analytics log.
TEST_F(SocialInitTest, EventsWithAndWithoutParametersOrAValueToSum) {
    Run([] {
        SocialInit& social = *SocialInit::instance();
        social.LogEvent("Ads_RespawnStart");
        social.LogEvent("Ads_RewardStart", {{"Type", "1"}});
        // Neither a value nor parameters: the line then has no "value" field at all, while
        // "parameters" is still there as an empty object.
        social.LogEvent("Ads_RespawnFinish", std::nullopt, {});
        social.LogEvent("Level", 3.0, {{"CharacterNo", "2"}});
        AnalyticsService& analytics = *AnalyticsService::instance();
        analytics.Init();
        // The service stays not set up here, and yet the events below are written to the log.
        EXPECT_FALSE(analytics.isSetUp);
        analytics.LogEvent("Open");
        // Five billion is above the 32-bit limit of about 4.29 billion, so a narrowed number would
        // show in the logged digits.
        analytics.LogEvent("Gold", "amount", std::int64_t{5'000'000'000});
        analytics.LogEvent("Stage", "no", 3);
        analytics.LogEvent("Nick", "name", "하늘");
        analytics.LogEvent("Ratio", "of", 0.1);
    });

    const std::string text =
        TempDir::Read(dir_.path() / "logs" / std::string(AnalyticsLog::kFileName));
    std::istringstream lines(text);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) {
        events.push_back(nlohmann::json::parse(line));
    }
    // Four events through SocialInit and five through AnalyticsService. Asserted first, because
    // the checks below index up to 8.
    ASSERT_EQ(events.size(), 9u) << text;
    const nlohmann::json none = nlohmann::json::object();
    EXPECT_EQ(events[0]["parameters"], none);
    EXPECT_EQ(events[1]["parameters"], (nlohmann::json{{"Type", "1"}}));
    EXPECT_FALSE(events[2].contains("value"));
    // The value to sum stays a JSON number, whereas parameters are written as strings, numbers
    // included: 3 becomes "3".
    EXPECT_EQ(events[3]["value"], 3.0);
    EXPECT_EQ(events[3]["parameters"], (nlohmann::json{{"CharacterNo", "2"}}));
    EXPECT_EQ(events[4]["name"], "Open");
    EXPECT_EQ(events[5]["parameters"], (nlohmann::json{{"amount", "5000000000"}}));
    EXPECT_EQ(events[6]["parameters"], (nlohmann::json{{"no", "3"}}));
    EXPECT_EQ(events[7]["parameters"], (nlohmann::json{{"name", "하늘"}}));
    // The fraction is written in its short form, without trailing zeros.
    EXPECT_EQ(events[8]["parameters"], (nlohmann::json{{"of", "0.1"}}));
}

}  // namespace
}  // namespace gemfall::test
