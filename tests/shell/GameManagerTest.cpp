#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "MainScene.h"
#include "TempDir.h"
#include "app/SceneBuilders.h"
#include "audio/SoundManager.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"
#include "data/TableManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/store/Prefs.h"
#include "profile/UserDataManager.h"
#include "shell/GameManager.h"

namespace gemfall::test {
namespace {

class GameManagerTest : public EngineTest {};

// The game as it starts headless: the start-up scene hands over to the main
// scene, whose manager loads every shipped table.
TEST_F(GameManagerTest, TheMainSceneLoadsTheShippedTablesAtStartUp) {
    CSVReader::SetDataFolder(ShippedAssets());
    RegisterScenes(engine().scenes());
    engine().scenes().LoadNow(0);
    Step(20);
    const GameManager* manager = GameManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isLoaded());
    const TableManager& tables = TableManager::instance();
    EXPECT_GE(tables.CharacterList.size(), 8u);
    EXPECT_NE(tables.GetCharacterInfo(1), nullptr);
    // The profile is made against the tables: a first start owns the two
    // starters.
    ASSERT_NE(UserDataManager::instance(), nullptr);
    EXPECT_EQ(UserDataManager::instance()->GetUserCharacterNoList(), (std::vector<int>{1, 2}));
    // Then the lobby's music plays.
    ASSERT_NE(SoundManager::instance(), nullptr);
    const AudioSource* music = SoundManager::instance()->BGPlayer.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
}

// Coming back to the foreground takes back the pending notifications; going
// to the background leaves them.
TEST_F(GameManagerTest, ComingBackToTheForegroundCancelsTheNotifications) {
    const ShippedDataFolder data;
    LoadIntoLobby(engine());
    LogCapture log;
    engine().SetApplicationPaused(true);
    Step();
    EXPECT_FALSE(log.Contains("Notifications: cancel all"));
    engine().SetApplicationPaused(false);
    Step();
    EXPECT_TRUE(log.Contains("Notifications: cancel all"));
}

// The saves of a match wait in the store's log; back in the lobby they are
// folded into the file, so the log stays short for the next match's saves.
TEST_F(GameManagerTest, TheLobbyFoldsTheMatchsSavesIntoTheFile) {
    const ShippedDataFolder data;
    const TempDir dir("lobby-checkpoint");
    ASSERT_TRUE(Prefs::Open(dir.path()));
    LoadIntoLobby(engine());
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(Prefs::SetString("GameData", std::string(4096, 'x') + std::to_string(i)));
    }
    std::filesystem::path log = dir.path() / Prefs::kFileName;
    log += "-wal";
    EXPECT_GT(std::filesystem::file_size(log), 20u * 4096u);
    GameManager::instance()->GameEnd();
    Step();
    EXPECT_EQ(std::filesystem::file_size(log), 0u);
    Prefs::Close();
}

}  // namespace
}  // namespace gemfall::test
