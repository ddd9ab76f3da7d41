/*
 * Runs the purchases, upgrades and advertisement unlocks of the profile and checks gold, cards,
 * levels and ownership after accepted and refused calls. Fresh starts a manager with an exact
 * amount of gold. Syncs counts the disk syncs made during one call, which the last test compares
 * with those of a plain save before it restarts and reads everything back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProfileFixture.h"
#include "platform/store/FaultInjectingVfs.h"

namespace gemfall::test {
namespace {

using Fault = FaultInjectingVfs::Fault;

// The file system comes before the fixture opens the store.
struct CountedDisk {
    // Held in a base and not in a member, because bases are built in the order listed, before
    // members, and destroyed in reverse. The file system therefore also outlives the fixture that
    // uses it.
    FaultInjectingVfs vfs;
};

// Buying, upgrading and unlocking a fighter by advertisements on the shipped
// tables: fighter 1 (owned from the start), 3 (grade 5), 5 (3000 gold),
// 7 (5 advertisements).
class FighterOperationsTest : private CountedDisk, public ProfileTest {
protected:
    UserDataManager& Fresh(int gold) {
        UserDataManager& manager = Start();
        // Adds the difference, which may be negative: were the start to give 100 gold, Fresh(0)
        // would add -100.
        manager.AddGold(gold - manager.GetGold());
        return manager;
    }
    // Durable writes (syncs) one call makes.
    int Syncs(const std::function<void()>& call) {
        // Comes before the call so that the count covers that call alone; the results of
        // successive calls are compared, and a refusal must give 0.
        vfs.Disarm();
        call();
        return vfs.Count(Fault::sync);
    }
};

TEST_F(FighterOperationsTest, BuyingTakesTheGoldPriceOnly) {
    UserDataManager& manager = Fresh(2999);
    EXPECT_FALSE(manager.BuyCharacter(5)) << "short of gold";
    EXPECT_FALSE(manager.BuyCharacter(3)) << "a fighter of a grade is not sold";
    EXPECT_FALSE(manager.BuyCharacter(7)) << "a fighter of advertisements is not sold";
    EXPECT_FALSE(manager.BuyCharacter(1)) << "owned already";
    EXPECT_FALSE(manager.BuyCharacter(99));
    EXPECT_EQ(manager.GetGold(), 2999);
    // This makes exactly 3000, so holding just the price is enough.
    manager.AddGold(1);
    EXPECT_TRUE(manager.BuyCharacter(5));
    EXPECT_EQ(manager.GetGold(), 0);
    ASSERT_NE(manager.GetCharacterInfo(5), nullptr);
    EXPECT_EQ(manager.GetCharacterInfo(5)->lv, 1);
    EXPECT_NE(manager.GetCurrentCharacterNo(), 5) << "bought, not yet chosen";
}

TEST_F(FighterOperationsTest, UpgradingSpendsTheNeededCardsAndStopsAtTheTop) {
    UserDataManager& manager = Fresh(0);
    // Level 4 to 5 costs 700 gold and 20 cards.
    manager.SetCharacterLv(1, 4);
    const TableCharacterAbilityInfo& next = *tables.GetCharacterAbilityInfo(1, 5);
    ASSERT_EQ(next.upgradeNeedAmount, 20);
    manager.AddGold(next.Price);
    manager.AddCharacterCardAmount(1, 19);
    EXPECT_FALSE(manager.UpgradeCharacter(1)) << "a card short";
    // Now 19 + 6 = 25 cards are enough and 699 gold is one short. The 5 cards left after the
    // upgrade also show that the refused tries took none.
    manager.AddCharacterCardAmount(1, 6);
    manager.UseGold(1);
    EXPECT_FALSE(manager.UpgradeCharacter(1)) << "a gold short";
    manager.AddGold(1);
    EXPECT_TRUE(manager.UpgradeCharacter(1));
    EXPECT_EQ(manager.GetCharacterInfo(1)->lv, 5);
    EXPECT_EQ(manager.GetCharacterInfo(1)->amount, 5) << "25 held, 20 spent";
    EXPECT_EQ(manager.GetGold(), 0);
    EXPECT_FALSE(manager.UpgradeCharacter(5)) << "not owned";

    // At the top level nothing is sold, whatever is held.
    manager.SetCharacterLv(1, 10);
    manager.AddGold(100000);
    manager.AddCharacterCardAmount(1, 1000);
    // The table has no row after level 10, so there is no price or card count to charge for a
    // further level.
    EXPECT_EQ(tables.GetCharacterAbilityInfo(1, 11), nullptr);
    EXPECT_FALSE(manager.UpgradeCharacter(1));
    EXPECT_EQ(manager.GetCharacterInfo(1)->lv, 10);
    EXPECT_EQ(manager.GetGold(), 100000);
}

TEST_F(FighterOperationsTest, TheAdvertisementThatReachesThePriceUnlocks) {
    UserDataManager& manager = Fresh(0);
    const int price = tables.GetCharacterInfo(7)->Price;
    // With a price of 5, the first four advertisements return false and count 1 to 4; the fifth
    // returns true and grants the fighter.
    for (int watched = 1; watched < price; ++watched) {
        EXPECT_FALSE(manager.WatchedAdForCharacter(7));
        EXPECT_EQ(manager.GetCharacterShowAdsCount(7), watched);
    }
    EXPECT_EQ(manager.GetCharacterInfo(7), nullptr);
    EXPECT_TRUE(manager.WatchedAdForCharacter(7));
    EXPECT_NE(manager.GetCharacterInfo(7), nullptr);
    EXPECT_FALSE(manager.WatchedAdForCharacter(7)) << "owned: no more counting";
    EXPECT_EQ(manager.GetCharacterShowAdsCount(7), price);
    EXPECT_FALSE(manager.WatchedAdForCharacter(5)) << "a fighter of gold";
}

// Each operation is one durable write of the profile, as one plain save is,
// so a crash leaves either all of it or none of it on disk.
TEST_F(FighterOperationsTest, EachOperationIsOneSaveAndSurvivesARestart) {
    UserDataManager& manager = Fresh(5000);
    // Exactly the cards that level 2 costs, so the first upgrade leaves none and the later one is
    // refused.
    manager.AddCharacterCardAmount(1, 2);
    // A save ahead of the measured one, so that work done only on a first write does not raise the
    // baseline.
    manager.SetNickName("Warm");
    const int oneSave = Syncs([&] { manager.SetNickName("Counted"); });
    // With a baseline of zero, the comparisons below would pass even if nothing were synced.
    ASSERT_GT(oneSave, 0);
    EXPECT_EQ(Syncs([&] { EXPECT_TRUE(manager.BuyCharacter(5)); }), oneSave);
    EXPECT_EQ(Syncs([&] { EXPECT_TRUE(manager.UpgradeCharacter(1)); }), oneSave);
    EXPECT_EQ(Syncs([&] { manager.WatchedAdForCharacter(7); }), oneSave);
    EXPECT_EQ(Syncs([&] { EXPECT_FALSE(manager.UpgradeCharacter(1)); }), 0) << "refused: no save";

    UserDataManager& again = Restart();
    EXPECT_EQ(again.GetGold(), 5000 - 3000 - 100);
    ASSERT_NE(again.GetCharacterInfo(5), nullptr);
    EXPECT_EQ(again.GetCharacterInfo(1)->lv, 2);
    EXPECT_EQ(again.GetCharacterInfo(1)->amount, 0);
    EXPECT_EQ(again.GetCharacterShowAdsCount(7), 1);
}

}  // namespace
}  // namespace gemfall::test
