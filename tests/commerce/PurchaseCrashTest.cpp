#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>

#include "commerce/PurchaseManager.h"
#include "platform/core/Log.h"
#include "platform/purchase/StandInPurchaseStore.h"
#include "platform/ui/Button.h"
#include "profile/ProfileFixture.h"

namespace gemfall::test {
namespace {

// The first gold product of the shipped shop: 500 gold.
constexpr int kProduct = 1;
constexpr int kProductGold = 500;

// The shipped card shop's products of the starting fighters cost 200 gold
// for 5 cards.
constexpr int kCardPrice = 200;
constexpr int kCardAmount = 5;

// A real profile in a real store, the game's tables, and children that are
// killed in the middle of paying.
class PurchaseCrashTest : public ProfileTest {
protected:
    PurchaseCrashTest() {
        TableManager::instance().LoadGameTable([] {});
    }
    ~PurchaseCrashTest() override { StandInPurchaseStore::Use(PurchaseStandInSettings{}); }

    // A start of the game as far as purchases go: the profile, then the
    // purchase manager, which grants what was left unfinished.
    UserDataManager& StartGame() {
        UserDataManager& profile = Restart();
        PurchaseManager::instance()->Initialize();
        return profile;
    }

    // Forks a child that runs `work` on the store it opens itself and is
    // killed once it wrote to the channel (or after `killAfter` when
    // given); the child never ends by itself.
    template <class Work>
    void KillChild(Work work, std::chrono::microseconds killAfter = {}) {
        Prefs::Close();
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            Log::SetConsoleLevel(Log::Level::Error);
            // Never outlive a parent that failed to kill.
            alarm(20);
            if (!Prefs::Open(dir.path())) {
                _exit(3);
            }
            work(channel[1]);
            for (;;) {
                pause();
            }
        }
        close(channel[1]);
        if (killAfter.count() > 0) {
            std::this_thread::sleep_for(killAfter);
        } else {
            char done = 0;
            ASSERT_EQ(read(channel[0], &done, 1), 1) << "the child reached its moment";
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        close(channel[0]);
        ASSERT_TRUE(Prefs::Open(dir.path()));
    }
};

// The store answered purchased and the receipt reached the disk; the game
// died before the gold. The next start grants it, once; the one after
// grants nothing more.
TEST_F(PurchaseCrashTest, AReceiptLeftByACrashIsGrantedOnceAtTheNextStart) {
    StartGame();
    KillChild([this](int channel) {
        UserDataManager& profile = Manager();
        profile.Load();
        profile.Init();
        PurchaseManager& purchases = *PurchaseManager::instance();
        purchases.Initialize();
        purchases.receiptKept = [channel](const std::string&) {
            const char done = 1;
            if (write(channel, &done, 1) != 1) {
                _exit(4);
            }
            for (;;) {
                pause();
            }
        };
        purchases.Buy(kProduct, nullptr);
        Step();
        StandInPurchaseStore::Instance().sheet().buyButton()->Submit();
        Step(10);
        _exit(5);
    });
    const std::optional<UserData> stored = Stored();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->purchaseReceiptList.size(), 1u) << "the receipt was saved before the grant";
    EXPECT_EQ(stored->purchaseReceiptList[0].state, 0);
    EXPECT_EQ(stored->purchaseReceiptList[0].gold, kProductGold);
    EXPECT_EQ(Manager().GetGold(), 0) << "the child died before the grant";

    EXPECT_EQ(StartGame().GetGold(), kProductGold);
    EXPECT_EQ(Stored()->purchaseReceiptList[0].state, 1);
    EXPECT_EQ(StartGame().GetGold(), kProductGold) << "granted once";
}

// A store that tells the same payment twice (as stores do after a restart)
// is granted once: the receipt is known.
TEST_F(PurchaseCrashTest, AReceiptToldTwiceIsGrantedOnce) {
    UserDataManager& profile = Start();
    UserPurchaseReceiptInfo receipt;
    receipt.receiptId = "DESK.1.1";
    receipt.productNo = kProduct;
    receipt.gold = kProductGold;
    EXPECT_TRUE(profile.AddPurchaseReceipt(receipt));
    EXPECT_FALSE(profile.AddPurchaseReceipt(receipt));
    EXPECT_EQ(profile.FinishPurchaseReceipt(receipt.receiptId), kProductGold);
    EXPECT_FALSE(profile.AddPurchaseReceipt(receipt)) << "also once granted";
    EXPECT_EQ(profile.FinishPurchaseReceipt(receipt.receiptId), 0);
    EXPECT_EQ(profile.FinishPurchaseReceipt("DESK.9.9"), 0);
    EXPECT_EQ(Restart().GetGold(), kProductGold);
    EXPECT_TRUE(Manager().GetUnfinishedPurchaseReceipts().empty());
}

// Taking card-shop slots for gold, killed at seeded moments: the stored
// profile has always paid exactly for the cards it holds.
TEST_F(PurchaseCrashTest, ACardTakenForGoldIsPaidAndGivenTogether) {
    UserDataManager& start = Start();
    start.cardSlotAmount = 1;
    start.AddGold(1'000'000);
    const auto cards = [](const UserData& data) {
        int held = 0;
        for (const UserCharacterInfo& fighter : data.characterList) {
            held += fighter.amount;
        }
        return held;
    };
    std::mt19937 random(20261226);
    std::uniform_int_distribution<int> waitMicroseconds(5000, 30000);
    for (int kill = 0; kill < 8; ++kill) {
        SCOPED_TRACE(kill);
        KillChild(
            [this](int) {
                UserDataManager& profile = Manager();
                profile.Load();
                profile.cardSlotAmount = 1;
                for (;;) {
                    profile.SetShopCardList();
                    profile.TakeShopCard(profile.GetShopCardList().at(0).cardNo, true);
                }
            },
            std::chrono::microseconds(waitMicroseconds(random)));
        const std::optional<UserData> stored = Stored();
        ASSERT_TRUE(stored);
        const int gold = stored->goldList[0].value + stored->goldList[0].randValue;
        EXPECT_EQ((1'000'000 - gold) * kCardAmount, cards(*stored) * kCardPrice);
    }
    EXPECT_GT(cards(*Stored()), 0) << "the children took cards at all";
}

}  // namespace
}  // namespace gemfall::test
