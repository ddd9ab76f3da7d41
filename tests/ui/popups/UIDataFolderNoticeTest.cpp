/*
 * Loads the main scene on the shipped data, with the data folder reported as usable or not, and
 * checks whether the player meets a notice in the lobby. StartGame does the loading and hands back
 * the pop-up manager that both tests inspect.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"
#include "content/SceneBuilders.h"
#include "core/GameManager.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "platform/Engine.h"
#include "platform/Text.h"
#include "ui/UIManager.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIPopup_Notice.h"

namespace gemfall::test {
namespace {

class DataFolderNoticeTest : public EngineTest {
protected:
    // The data folder is static state shared by the whole process, so the old one is kept before
    // the change and put back by the destructor for the tests that follow.
    DataFolderNoticeTest() : previous_(CSVReader::GetDataFolder()) {
        CSVReader::SetDataFolder(ShippedAssets());
    }
    ~DataFolderNoticeTest() override { CSVReader::SetDataFolder(previous_); }

    // The main scene up to its lobby, then a few frames more.
    UIPopupManager& StartGame(bool dataFolderUnusable) {
        MainSceneOptions options;
        options.dataFolderUnusable = dataFolderUnusable;
        RegisterScenes(engine().scenes(), "", options);
        engine().scenes().LoadNow(1);
        // Loading is given at most 60 frames, so a game that never finishes loading fails the
        // checks instead of hanging the test.
        for (int i = 0; i < 60 && !GameManager::instance()->isLoaded(); ++i) {
            Step();
        }
        Step(3);
        return *UIManager::instance()->GetPopup();
    }

private:
    std::filesystem::path previous_;
};

TEST_F(DataFolderNoticeTest, ThePlayerIsToldOnScreenThatNothingWillBeSaved) {
    UIPopupManager& popups = StartGame(true);
    // Stops the test here when there is no notice object, since the next lines dereference it.
    ASSERT_TRUE(popups.Pop_Notice);
    EXPECT_TRUE(popups.IsOpen(*popups.Pop_Notice));
    const auto& notice = *popups.Pop_Notice->GetComponent<UIPopup_Notice>();
    EXPECT_EQ(notice.notice->text(), Words::Get(WordID::DataFolderUnusable));
    EXPECT_NE(notice.notice->text(), "no data") << "the word is in the language table";
}

TEST_F(DataFolderNoticeTest, AUsableFolderShowsNoNotice) {
    UIPopupManager& popups = StartGame(false);
    EXPECT_FALSE(popups.IsAnyOpen());
}

}  // namespace
}  // namespace gemfall::test
