#include "match/GamePlayConfig.h"
#include "match/GamePlayManager.h"
#include "profile/ProfileFixture.h"

namespace gemfall::test {
namespace {

// The match paying a profile: the shipped chests (step 1 needs 5 keys after
// 60 s), and rewards of 100 gold, 20 experience and 3 keys for place 1, 10
// gold and 1 key below.
class MatchRewardTest : public ProfileTest {
protected:
    MatchRewardTest() {
        TableManager& global = TableManager::instance();
        savedChests_ = global.ChestList;
        global.ChestList = tables.ChestList;
        GameObject& object = GameObject::Create("Match");
        config_ = &object.AddComponent<GamePlayConfig>();
        config_->rankPoint = {{1, 100, 20, 3}, {30, 10, 0, 1}};
        match_ = &object.AddComponent<GamePlayManager>();
    }
    ~MatchRewardTest() override { TableManager::instance().ChestList = savedChests_; }

    GamePlayConfig* config_ = nullptr;
    GamePlayManager* match_ = nullptr;

private:
    decltype(TableManager::ChestList) savedChests_;
};

TEST_F(MatchRewardTest, KeysFillAWaitingChestOnlyUpToItsNeed) {
    UserDataManager& profile = Start();
    profile.UpdateOpenChest(1);
    AdvanceDays(1);
    profile.AddKey(4 - profile.GetKey());
    const int gold = profile.GetGold();

    match_->resultRank = {1, 4};
    match_->CalculateGameResult();
    const GameResultInfo& result = match_->gameResultInfo;
    EXPECT_EQ(result.rank, 4);
    EXPECT_EQ(result.gold, 110);
    EXPECT_EQ(result.prevKeyAmount, 4);
    // Four won, one needed.
    EXPECT_EQ(result.keyAmount, 1);
    EXPECT_EQ(profile.GetKey(), 5);
    EXPECT_EQ(profile.GetGold(), gold + 110);
    EXPECT_EQ(profile.GetExp(), result.prevExp + 20);
    // The season score counts the same experience.
    EXPECT_EQ(profile.GetSeasonExp(), 20);

    // A full chest, or one still counting down, takes no keys, and the
    // result says none were paid: none fly, and a double repeats none.
    match_->CalculateGameResult();
    EXPECT_EQ(match_->gameResultInfo.keyAmount, 0);
    EXPECT_EQ(profile.GetKey(), 5);
    profile.UpdateOpenChest(1);
    profile.AddKey(-5);
    match_->CalculateGameResult();
    EXPECT_EQ(profile.GetKey(), 0);
    EXPECT_EQ(match_->gameResultInfo.keyAmount, 0);
}

}  // namespace
}  // namespace gemfall::test
