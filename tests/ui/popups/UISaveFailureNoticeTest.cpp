#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "platform/Prefs.h"
#include "ui/InterfaceFixture.h"
#include "ui/popups/UIPopup_Notice.h"

namespace gemfall::test {
namespace {

class SaveFailureNoticeTest : public InterfaceTest {
protected:
    ~SaveFailureNoticeTest() override { Prefs::Close(); }

    // The store's folder is a file: nothing can be written there.
    void BreakTheStore() {
        const std::filesystem::path blocked = dir.path() / ("blocked" + std::to_string(++breaks_));
        TempDir::Write(blocked, "not a folder");
        EXPECT_FALSE(Prefs::Open(blocked));
        EXPECT_TRUE(Prefs::IsFailing());
    }
    bool NoticeShown() {
        const auto* notice = popups_->Pop_Notice->GetComponent<UIPopup_Notice>();
        return Shown(popups_->Pop_Notice) &&
               TextOf(notice->notice) == Words::Get(WordID::ProgressNotSaved);
    }

    TempDir dir{"notice"};
    int breaks_ = 0;
};

TEST_F(SaveFailureNoticeTest, ThePlayerIsToldOnceEachTimeSavingStopsAndNotInAFight) {
    EXPECT_NE(Words::Get(WordID::ProgressNotSaved), "no data");
    Step(5);
    EXPECT_FALSE(NoticeShown()) << "nothing to tell while the store works";

    BreakTheStore();
    Step();
    ASSERT_TRUE(NoticeShown());
    PressBack();
    EXPECT_FALSE(NoticeShown());
    Prefs::SetInt("grade", 3);
    Step(5);
    EXPECT_FALSE(NoticeShown()) << "told once, not at every save that fails";

    // Working again, then failing again while a match is on: told back in
    // the lobby.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.path()));
    Step();
    ui_->InitPlay();
    BreakTheStore();
    Step(5);
    EXPECT_FALSE(NoticeShown()) << "a fight is not covered";
    ui_->SetMain();
    Step();
    EXPECT_TRUE(NoticeShown());
}

}  // namespace
}  // namespace gemfall::test
