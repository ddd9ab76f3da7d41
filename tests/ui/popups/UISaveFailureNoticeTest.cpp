/*
 * Checks when the player is told that progress is not being saved. A plain file placed where the
 * store expects its folder makes opening fail on demand. The first fixture breaks the store while
 * the lobby is running, and the second starts the game with the folder already unusable. Both
 * watch the shared notice popup: it has to appear once for each failure, and wait while a match is
 * on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"
#include "TempDir.h"
#include "app/SceneBuilders.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "platform/core/Engine.h"
#include "platform/store/Prefs.h"
#include "shell/GameManager.h"
#include "ui/InterfaceFixture.h"
#include "ui/UIManager.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIPopup_Notice.h"

namespace gemfall::test {
namespace {

class SaveFailureNoticeTest : public InterfaceTest {
protected:
    // The store is global and outlives the fixture. A destructor's body runs before the members
    // are destroyed, so the store is closed before its folder object goes.
    ~SaveFailureNoticeTest() override { Prefs::Close(); }

    // The store's folder is a file: nothing can be written there.
    void BreakTheStore() {
        // The counter gives each call a fresh path, blocked1 and then blocked2.
        const std::filesystem::path blocked = dir.path() / ("blocked" + std::to_string(++breaks_));
        TempDir::Write(blocked, "not a folder");
        EXPECT_FALSE(Prefs::Open(blocked));
        EXPECT_TRUE(Prefs::IsFailing());
    }
    // The popup also serves other messages, so being open is not enough: its text has to be the
    // one about saving.
    bool NoticeShown() {
        const auto* notice = popups_->Pop_Notice->GetComponent<UIPopup_Notice>();
        return Shown(popups_->Pop_Notice) &&
               TextOf(notice->notice) == Words::Get(WordID::ProgressNotSaved);
    }

    TempDir dir{"notice"};
    int breaks_ = 0;
};

TEST_F(SaveFailureNoticeTest, ThePlayerIsToldOnceEachTimeSavingStopsAndNotInAFight) {
    // Guards the comparison in NoticeShown: without an entry in the table, both sides could read
    // "no data" and still match.
    EXPECT_NE(Words::Get(WordID::ProgressNotSaved), "no data");
    Step(5);
    EXPECT_FALSE(NoticeShown()) << "nothing to tell while the store works";

    BreakTheStore();
    Step();
    ASSERT_TRUE(NoticeShown());
    PressBack();
    EXPECT_FALSE(NoticeShown());
    // A write while the store is failing, which must not bring the notice back.
    Prefs::SetInt("grade", 3);
    Step(5);
    EXPECT_FALSE(NoticeShown()) << "told once, not at every save that fails";

    // Working again, then failing again while a match is on: told back in
    // the lobby.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.path()));
    // A frame with the store working again separates the two failures, so the next one counts as
    // new.
    Step();
    ui_->InitPlay();
    BreakTheStore();
    Step(5);
    EXPECT_FALSE(NoticeShown()) << "a fight is not covered";
    ui_->SetMain();
    // Nothing breaks again after the match, so the notice seen here is the one held back during
    // it.
    Step();
    EXPECT_TRUE(NoticeShown());
}

// The game started with a data folder it could not use (here a file).
class UnusableFolderTest : public EngineTest {
protected:
    // The data folder is a global setting. The old one is saved before it is replaced, and the
    // destructor restores it.
    UnusableFolderTest() : previous_(CSVReader::GetDataFolder()) {
        CSVReader::SetDataFolder(ShippedAssets());
    }
    ~UnusableFolderTest() override {
        Prefs::Close();
        CSVReader::SetDataFolder(previous_);
    }

    // The main scene up to its lobby, then a few frames more.
    UIPopupManager& StartGame(bool dataFolderUnusable) {
        if (dataFolderUnusable) {
            TempDir::Write(dir_.path() / "data", "a file, not a folder");
            EXPECT_FALSE(Prefs::Open(dir_.path() / "data"));
        }
        MainSceneOptions options;
        options.dataFolderUnusable = dataFolderUnusable;
        RegisterScenes(engine().scenes(), "", options);
        engine().scenes().LoadNow(1);
        // Waits for loading to finish, but for 60 frames at most, so a load that never ends can't
        // hang the test.
        for (int i = 0; i < 60 && !GameManager::instance()->isLoaded(); ++i) {
            Step();
        }
        Step(3);
        return *UIManager::instance()->GetPopup();
    }
    static std::string NoticeText(UIPopupManager& popups) {
        return popups.Pop_Notice->GetComponent<UIPopup_Notice>()->notice->text();
    }

private:
    std::filesystem::path previous_;
    TempDir dir_{"unusable"};
};

TEST_F(UnusableFolderTest, ThePlayerIsToldOnceOnScreenThatNothingWillBeSaved) {
    UIPopupManager& popups = StartGame(true);
    ASSERT_TRUE(popups.Pop_Notice);
    ASSERT_TRUE(popups.IsOpen(*popups.Pop_Notice));
    EXPECT_EQ(NoticeText(popups), Words::Get(WordID::DataFolderUnusable));
    EXPECT_NE(NoticeText(popups), "no data") << "the word is in the language table";

    // The store fails too, for the same cause: one notice says it, not two.
    popups.ClosePopup(true);
    Step(5);
    EXPECT_FALSE(popups.IsAnyOpen());
}

TEST_F(UnusableFolderTest, AUsableFolderShowsNoNotice) {
    // With false, StartGame opens no store and leaves the option off, so the notice in the test
    // above comes from the folder and not from starting the game.
    UIPopupManager& popups = StartGame(false);
    EXPECT_FALSE(popups.IsAnyOpen());
}

}  // namespace
}  // namespace gemfall::test
