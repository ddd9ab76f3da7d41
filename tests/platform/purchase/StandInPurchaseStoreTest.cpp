#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/purchase/StandInPurchaseStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFixture.h"

namespace gemfall::test {
namespace {

constexpr int kFramesPerSecond = 60;

std::string Named(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Purchased:
            return "purchased";
        case PurchaseOutcome::Cancelled:
            return "cancelled";
        case PurchaseOutcome::Failed:
            return "failed";
        case PurchaseOutcome::Pending:
            return "pending";
    }
    // Reached only by a value outside the four outcomes.
    return "?";
}

// A headless engine with scripted input and the running engine's stand-in
// store selling two products, its answers written down as
// "outcome product [late]".
class PurchaseStoreTest : public UITest {
protected:
    PurchaseStoreTest() : store(StandInPurchaseStore::Instance()) {
        store.SetProducts({{"gold_1", "Handful of Gold", 0.99}, {"gold_2", "Pouch", 19.5}});
        store.SetListener([this](const PurchaseAnswer& answer) {
            answers.push_back(Named(answer.outcome) + " " + answer.productId +
                              (answer.endsPending ? " late" : ""));
            if (answer.outcome == PurchaseOutcome::Purchased) {
                receipts.push_back(answer.receiptId);
            }
        });
    }
    // Settings are put in force by a static call, so the defaults are restored to keep one test's
    // choice from reaching the next.
    ~PurchaseStoreTest() override { StandInPurchaseStore::Use(PurchaseStandInSettings{}); }

    // Adding 0.5 rounds to the nearest frame: 1.5 seconds become 90 frames.
    void Seconds(float seconds) { Step(static_cast<int>(seconds * kFramesPerSecond + 0.5f)); }
    void Press(const Button* button) {
        // A failed ASSERT returns from Press alone; the calling test carries on.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject().activeInHierarchy());
        Tap(button->gameObject().GetComponent<RectTransform>()->screenRect().center());
    }

    StandInPurchaseStore& store;
    std::vector<std::string> answers;
    std::vector<std::string> receipts;
};

// The sheet really shows the product and the store's price, and every
// setting leads Buy where it says; Cancel and the back key always cancel.
TEST_F(PurchaseStoreTest, EachOutcomeIsAnsweredAfterTheSheet) {
    enum class Act { Buy, Cancel, BackKey };
    struct Case {
        const char* name;
        const char* list;
        Act act;
        // Expected once the sheet has closed; later holds what the delay adds to it.
        std::vector<std::string> atOnce;
        std::vector<std::string> later;
    };
    const Case cases[] = {
        {"bought", "outcome=purchased", Act::Buy, {"purchased gold_1"}, {}},
        {"declined", "outcome=failed", Act::Buy, {"failed gold_1"}, {}},
        {"backed out", "outcome=cancelled", Act::Buy, {"cancelled gold_1"}, {}},
        {"cancel wins", "outcome=purchased", Act::Cancel, {"cancelled gold_1"}, {}},
        {"back key", "outcome=purchased", Act::BackKey, {"cancelled gold_1"}, {}},
        {"pending, then paid",
         "outcome=pending,delay=2",
         Act::Buy,
         {"pending gold_1"},
         {"purchased gold_1 late"}},
        {"pending, then refused",
         "outcome=pending,then=failed,delay=2",
         Act::Buy,
         {"pending gold_1"},
         {"failed gold_1 late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseStandInSettings settings;
        ASSERT_EQ(settings.ApplyList(c.list), "");
        // The settings go in before Purchase is called, so that they govern this purchase.
        StandInPurchaseStore::Use(settings);
        // Receipts are not cleared here: they build up over the cases for the check after the
        // loop.
        answers.clear();
        store.Purchase("gold_1");
        Step();
        ASSERT_TRUE(store.IsShowing());
        EXPECT_EQ(store.sheet().title()->text(), "Handful of Gold");
        EXPECT_EQ(store.sheet().price()->text(), "$0.99");
        EXPECT_TRUE(answers.empty()) << "nothing is answered while the sheet is up";
        if (c.act == Act::BackKey) {
            // Escape plays the part of the back key.
            Queue(
                [](InputState& in) { in.keysPressed.set(static_cast<std::size_t>(Key::Escape)); });
            Step();
        } else {
            Press(c.act == Act::Buy ? store.sheet().buyButton() : store.sheet().cancelButton());
        }
        Step(2);
        EXPECT_FALSE(store.IsShowing());
        EXPECT_EQ(answers, c.atOnce);
        // About 1.5 seconds after the answer the delay of 2 is still running; the further second
        // below takes it past the end.
        Seconds(1.5f);
        EXPECT_EQ(answers, c.atOnce) << "a pending purchase waits its delay";
        Seconds(1.0f);
        std::vector<std::string> all = c.atOnce;
        all.insert(all.end(), c.later.begin(), c.later.end());
        EXPECT_EQ(answers, all);
        EXPECT_EQ(store.pendingCount(), 0u);
    }
    // Two cases end in a payment, the plain purchase and the pending one that is paid later. The
    // others add no receipt.
    ASSERT_EQ(receipts.size(), 2u);
    EXPECT_NE(receipts[0], receipts[1]) << "every payment has a receipt of its own";
}

TEST_F(PurchaseStoreTest, AnUnknownProductOrASecondSheetIsRefused) {
    // The first call fails because gold_9 is not on sale, and it leaves gold_1 free to open the
    // sheet. The call for gold_2 then fails because that sheet is up. Nobody has pressed a button,
    // so gold_1 has no answer in the list yet.
    store.Purchase("gold_9");
    store.Purchase("gold_1");
    store.Purchase("gold_2");
    Step(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"failed gold_9", "failed gold_2"}));
    EXPECT_EQ(store.sheet().title()->text(), "Handful of Gold") << "the first sheet stays";
    // The price 19.5 is written out with two decimals.
    EXPECT_EQ(store.GetPriceText("gold_2"), "$19.50");
    EXPECT_EQ(store.GetPriceText("gold_9"), "");
}

TEST(PurchaseStandInSettingsTest, TheBuildSettingsThenTheCommandLine) {
    const TempDir dir("purchase-settings");
    const std::filesystem::path file = dir.path() / "BuildSettings.json";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(file) << R"({"purchase": {"outcome": "pending", "pendingEnd": "cancelled",
                                            "delaySeconds": 7}})";
    PurchaseStandInSettings settings = PurchaseStandInSettings::ReadBuildSettings(file);
    EXPECT_EQ(settings.outcome, PurchaseOutcome::Pending);
    // The refused value leaves the default in place, and the delay in the same file is still read.
    EXPECT_EQ(settings.pendingEnd, PurchaseOutcome::Purchased)
        << "a pending purchase cannot end cancelled";
    EXPECT_FLOAT_EQ(settings.delaySeconds, 7.0f);

    struct Case {
        const char* list;
        const char* why;
    };
    // The last list begins with a valid pair; its malformed second part must keep the first from
    // taking effect as well.
    const Case refused[] = {
        {"outcome=maybe", "outcome: expected purchased, cancelled, failed or pending, got 'maybe'"},
        {"then=pending", "then: expected purchased or failed, got 'pending'"},
        {"delay=-1", "delay: expected seconds from 0 to 86400, got '-1'"},
        {"colour=red", "unknown key 'colour' (keys: outcome, then, delay)"},
        {"outcome=failed,delay", "expected key=value, got 'delay'"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(settings.ApplyList(c.list), c.why);
        // Pending came from the file, so finding it here shows that the refused list did not touch
        // the outcome.
        EXPECT_EQ(settings.outcome, PurchaseOutcome::Pending) << c.list << " changed nothing";
    }
    // A valid list overrides what the file set: the delay goes from 7 to 0.5.
    EXPECT_EQ(settings.ApplyList("outcome=failed,delay=0.5"), "");
    EXPECT_EQ(settings.outcome, PurchaseOutcome::Failed);
    EXPECT_FLOAT_EQ(settings.delaySeconds, 0.5f);
}

}  // namespace
}  // namespace gemfall::test
