/*
 * Plays the chest box through the running lobby: keys are put into the profile, the box is opened,
 * and the dealt cards, the keys left, the chest step and the countdown are read back. The profile
 * is the authority on keys and on the current step, while the box displays what SetInfo tells it.
 * A second fixture swaps in a small chest table to reach cases that the shipped one is not used
 * for here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "MainScene.h"
#include "TempDir.h"
#include "data/TableManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/WallClock.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIMain.h"
#include "ui/lobby/UIMainChestBox.h"
#include "ui/popups/UIItem_ChestReward.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIPopup_ChestOpen.h"

namespace gemfall::test {
namespace {

// The lobby as the game starts, on a copy of the shipped data whose chest
// table may be replaced, with a settings store of its own and a wall clock
// that moves only when told.
class ChestBoxTest : public EngineTest {
protected:
    // An empty list means that the shipped chest table stays as it was copied.
    ChestBoxTest() : ChestBoxTest("") {}
    // The order matters: the table is replaced and the data folder, clock and settings store are
    // in place before the lobby loads. The former data folder is remembered first, so that the
    // destructor can put it back for the tests that follow.
    explicit ChestBoxTest(const std::string& chestList) : previous_(CSVReader::GetDataFolder()) {
        std::filesystem::copy(ShippedAssets(), data_.path(),
                              std::filesystem::copy_options::recursive);
        if (!chestList.empty()) {
            std::ofstream(data_.path() / "Table" / "Table_ChestList.csv", std::ios::binary)
                << chestList;
        }
        CSVReader::SetDataFolder(data_.path());
        auto clock = std::make_unique<ManualWallClock>(0, 9 * 3600);
        clock->SetLocal(CivilTime{2026, 12, 23, 12, 0, 0});
        // The engine takes ownership of the clock in the next line, so the plain pointer has to be
        // taken before the move.
        clock_ = clock.get();
        engine().SetWallClock(std::move(clock));
        EXPECT_TRUE(Prefs::Open(store_.path()));
        LoadIntoLobby(engine());
        popups_ = UIManager::instance()->GetPopup();
        chest_ = UIManager::instance()->GetMainUI()->chestBox.Get();
        Step();
    }
    ~ChestBoxTest() override {
        // The store is closed and the folder restored here, while both temporary directories still
        // exist; as members they are destroyed after this body.
        Prefs::Close();
        CSVReader::SetDataFolder(previous_);
    }

    static UserDataManager& Profile() { return *UserDataManager::instance(); }
    // The chest box shows `keys` of the profile's own.
    void Hold(int keys) {
        // AddKey takes a difference, not a total: with 2 keys held, Hold(7) adds 5, and with 6
        // held, Hold(0) adds -6. SetInfo then brings the box in line with the profile.
        Profile().AddKey(keys - Profile().GetKey());
        chest_->SetInfo(Profile().GetKey());
    }
    bool ChestPopupOpen() const { return popups_->IsOpen(*popups_->Popup_ChestOpen); }
    std::vector<FindChestInfo> Dealt() const {
        std::vector<FindChestInfo> dealt;
        for (const auto& card :
             popups_->Popup_ChestOpen->GetComponent<UIPopup_ChestOpen>()->itemList) {
            // Cards that are switched off are not part of the deal, so the result has one entry
            // per card on show.
            if (card->gameObject().activeSelf()) {
                dealt.push_back(card->chestInfo);
            }
        }
        return dealt;
    }

    UIPopupManager* popups_ = nullptr;
    UIMainChestBox* chest_ = nullptr;
    ManualWallClock* clock_ = nullptr;

private:
    TempDir data_{"chest-data"};
    TempDir store_{"chest-store"};
    std::filesystem::path previous_;
};

// The shipped sequence: the first chest needs 5 keys, the second 8 and
// cools for 300 seconds after an opening.
TEST_F(ChestBoxTest, AFullChestIsDrawnSpendsOnlyItsNeedAndCountsTheNextOneDown) {
    Hold(7);
    ASSERT_TRUE(chest_->IsOpenEnable());
    // The click goes through the button, which also proves that the button is wired to the
    // opening.
    chest_->gameObject().GetComponent<Button>()->onClick.Invoke();

    ASSERT_TRUE(ChestPopupOpen());
    EXPECT_EQ(Profile().GetKey(), 2) << "the two keys above the need are kept";
    EXPECT_EQ(Profile().GetChestStep(), 2);
    EXPECT_FALSE(chest_->gameObject().activeSelf()) << "the cards lie where the box was";
    const std::vector<FindChestInfo> dealt = Dealt();
    const TableChestInfo& first = *TableManager::instance().GetChestInfo(1);
    ASSERT_EQ(dealt.size(), static_cast<std::size_t>(first.selectCount));
    const std::vector<int> owned = Profile().GetUserCharacterNoList();
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        SCOPED_TRACE(i);
        if (dealt[i].ItemType == RewardItemType::character) {
            EXPECT_NE(std::find(owned.begin(), owned.end(), dealt[i].Item), owned.end())
                << "cards only of the player's own fighters";
        } else {
            EXPECT_EQ(dealt[i].ItemType, RewardItemType::gold);
        }
        // Each card is compared with those before it. Type, item and amount must all match to
        // count as a repeat, so two cards of one fighter with different amounts would pass.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(dealt[i].ItemType == dealt[j].ItemType && dealt[i].Item == dealt[j].Item &&
                         dealt[i].Amount == dealt[j].Amount)
                << "no reward twice";
        }
    }

    // Back in the lobby the next chest shows the kept keys and its
    // countdown, which a gain of no keys (a result while cooling) leaves
    // running.
    popups_->Popup_ChestOpen->GetComponent<UIPopup_ChestOpen>()->OnClose();
    ASSERT_FALSE(ChestPopupOpen());
    ASSERT_TRUE(chest_->gameObject().activeInHierarchy());
    EXPECT_EQ(chest_->gemAmount->text(), "2/8");
    // 299 seconds are 4 * 60 + 59, which the label writes as 00:04:59 once frames have run.
    EXPECT_EQ(chest_->CoolingSecondsLeft(), 299);
    Step(2);
    EXPECT_EQ(chest_->remainTime->text(), "00:04:59");
    // -1 differs from the expected code 0, so a callback that did not run would show. It has to
    // run before AddAmount returns, as no frame is stepped in between.
    int finished = -1;
    chest_->AddAmount(2, 0, [&](int code) { finished = code; });
    EXPECT_EQ(finished, 0);
    // 61 frames are just over a second at 60 a second, enough for the countdown to drop by one.
    // The manual wall clock is not moved here, so the stepped frames alone bring it down.
    Step(61);
    EXPECT_EQ(chest_->remainTime->text(), "00:04:58") << "the countdown runs on";
}

TEST_F(ChestBoxTest, TheLastChestWrapsToTheFirstAndTooFewKeysOpenNothing) {
    // Steps count from 1, so the size of the list is also the number of the last chest.
    const int last = static_cast<int>(TableManager::instance().ChestList.size());
    Profile().UpdateOpenChest(last);
    const int need = TableManager::instance().GetChestInfo(last)->needKey;

    Hold(need - 1);
    chest_->OnOpenBox();
    EXPECT_FALSE(ChestPopupOpen());
    // The box was told of more keys than the profile holds.
    chest_->SetInfo(need);
    chest_->OnOpenBox();
    EXPECT_FALSE(ChestPopupOpen()) << "the profile's keys decide";
    EXPECT_EQ(Profile().GetKey(), need - 1);
    EXPECT_EQ(Profile().GetChestStep(), last);

    Hold(need);
    chest_->OnOpenBox();
    EXPECT_TRUE(ChestPopupOpen());
    EXPECT_EQ(Profile().GetChestStep(), 1);
    EXPECT_EQ(Profile().GetKey(), 0);
}

// Chest 2 draws from a reward list the data does not hold; chest 3 needs no
// keys at all.
constexpr const char* kOddChests =
    "\xEF\xBB\xBF"
    "ChestStep,ChestNo,NeedKey,WaitTime,SelectCount,PickCount,AdsPickCount,Goods\r\n"
    "1,1,5,0,3,1,1,Chest_Wood\r\n"
    "2,77,5,0,3,1,1,Chest_Silver\r\n"
    "3,1,0,0,3,1,1,Chest_Gold\r\n";

class OddChestBoxTest : public ChestBoxTest {
protected:
    OddChestBoxTest() : ChestBoxTest(kOddChests) {}
};

TEST_F(OddChestBoxTest, ADrawOfNothingSpendsNothingAndAChestOfNoKeysOpens) {
    // Six keys cover the need of 5, so it can only be the empty draw that stops this opening.
    Profile().UpdateOpenChest(2);
    Hold(6);
    chest_->OnOpenBox();
    EXPECT_FALSE(ChestPopupOpen());
    EXPECT_EQ(Profile().GetKey(), 6) << "no reward, no keys spent";
    EXPECT_EQ(Profile().GetChestStep(), 2) << "and the same chest waits";

    Profile().UpdateOpenChest(3);
    Hold(0);
    EXPECT_EQ(chest_->gemAmount->text(), "0/0");
    // With a need of 0 the share of keys would be 0 / 0, so the gauge has to read full by rule and
    // not by division.
    EXPECT_FLOAT_EQ(chest_->gemFill->value(), 100.0f);
    chest_->OnOpenBox();
    EXPECT_TRUE(ChestPopupOpen());
    // Chest 3 is the last of the three rows, so the step wraps to 1.
    EXPECT_EQ(Profile().GetChestStep(), 1);
}

}  // namespace
}  // namespace gemfall::test
