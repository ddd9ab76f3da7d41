#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commerce/CardShopTimer.h"
#include "data/TableManager.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "platform/ads/AdFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/WallClock.h"
#include "platform/purchase/StandInPurchaseStore.h"
#include "platform/ui/Slider.h"
#include "ui/InterfaceFixture.h"
#include "ui/UIGlobal.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIMain.h"
#include "ui/match/UINumericChange.h"
#include "ui/popups/UIPopup_Notice.h"
#include "ui/popups/UIPopup_Shop.h"
#include "ui/popups/UIPopup_ShopCard.h"
#include "ui/popups/UIScrollItem_CardShopItem.h"
#include "ui/popups/UIScrollItem_ShopItem.h"

namespace gemfall::test {
namespace {

constexpr int kSecond = 60;
// The shipped shop's first product: 500 gold for $0.99; its second 1,600
// and 100 more.
constexpr int kFirstGold = 500;
constexpr int kSecondGold = 1700;
// The shipped card shop's offer lasts 4 hours.
constexpr int kRefresh = 14400;

// The lobby on the shipped data with the desktop's stand-in store and quick
// advertisements, on a wall clock the test moves.
class ShopTest : public InterfaceTest {
protected:
    ShopTest() {
        UseQuickAds();
        auto clock = std::make_unique<ManualWallClock>(0, 9 * 3600);
        clock->SetLocal(CivilTime{2026, 12, 23, 12, 0, 0});
        clock_ = clock.get();
        engine().SetWallClock(std::move(clock));
    }
    ~ShopTest() override {
        StandInPurchaseStore::Use(PurchaseStandInSettings{});
        StandInAdNetwork::Use(AdStandInSettings{});
        AudioListener::SetPause(false);
    }

    template <class F>
    bool StepUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * kSecond) && !done(); ++i) {
            Step();
        }
        return done();
    }
    void UseStore(const char* list) {
        PurchaseStandInSettings settings;
        ASSERT_EQ(settings.ApplyList(list), "");
        StandInPurchaseStore::Use(settings);
    }
    const PurchaseSheet& Sheet() { return StandInPurchaseStore::Instance().sheet(); }
    UIPopup_Shop& Shop() { return *popups_->Popup_Shop->GetComponent<UIPopup_Shop>(); }
    UIPopup_ShopCard& CardShop() {
        return *popups_->Popup_ShopCard->GetComponent<UIPopup_ShopCard>();
    }
    UIScrollItem_CardShopItem& Slot(std::size_t i) { return *CardShop().itemList.at(i); }
    std::vector<UIScrollItem_CardShopItem*> Offered() {
        std::vector<UIScrollItem_CardShopItem*> shown;
        for (const auto& slot : CardShop().itemList) {
            if (slot->gameObject().activeSelf()) {
                shown.push_back(slot.Get());
            }
        }
        return shown;
    }
    std::string NoticeText() {
        if (!popups_->IsOpen(*popups_->Pop_Notice)) {
            return "<no notice>";
        }
        return TextOf(popups_->Pop_Notice->GetComponent<UIPopup_Notice>()->notice);
    }
    void CloseAll() {
        while (popups_->IsAnyOpen()) {
            popups_->ClosePopup(false);
        }
        Step();
    }
    // A button of the lobby, by its name under the lobby's object.
    GameObject& Lobby(const char* name) {
        Transform* found = ui_->GetMainUI()->transform().FindPath(name);
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? found->gameObject() : ui_->GetMainUI()->gameObject();
    }
    int Cards(int fighter) { return Profile().GetCharacterInfo(fighter)->amount; }

    ManualWallClock* clock_ = nullptr;
};

// The shop lists the table's gold products with the store's prices; Buy on
// a product brings up the store's sheet, and each way it ends reaches the
// player as it should: gold counted up, a word, or nothing.
TEST_F(ShopTest, GoldIsBoughtThroughTheStoresSheet) {
    Click(Lobby("ButtonShop"));
    ASSERT_EQ(popups_->TopPopup(), popups_->Popup_Shop.Get());
    ASSERT_EQ(Shop().itemList.size(), TableManager::instance().ShopProductList.size());
    UIScrollItem_ShopItem& first = *Shop().itemList[0];
    UIScrollItem_ShopItem& second = *Shop().itemList[1];
    EXPECT_EQ(TextOf(first.ItemPrice), "$0.99");
    EXPECT_EQ(TextOf(first.ItemAmount), "500");
    EXPECT_FALSE(first.ItemBonusAmount->gameObject().activeSelf()) << "no bonus, no word";
    EXPECT_EQ(TextOf(second.ItemBonusAmount), Words::Format(WordID::ShopBonus, "100"));

    struct Case {
        const char* list;
        UIScrollItem_ShopItem* row;
        bool cancel;
        int notice;
        int goldAtOnce;
        int goldLater;
    };
    const Case cases[] = {
        {"outcome=purchased", &first, false, 0, kFirstGold, kFirstGold},
        {"outcome=purchased", &first, true, 0, 0, 0},
        {"outcome=failed", &first, false, WordID::PurchaseFailed, 0, 0},
        {"outcome=pending,delay=2", &second, false, WordID::PurchasePending, 0, kSecondGold},
        {"outcome=pending,then=failed,delay=2", &second, false, WordID::PurchasePending, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        UseStore(c.list);
        const int before = Profile().GetGold();
        Click(c.row->buttonBuy->gameObject());
        ASSERT_TRUE(Sheet().isOpen());
        EXPECT_EQ(Sheet().title()->text(), TextOf(c.row->ItemName));
        EXPECT_EQ(Sheet().price()->text(), TextOf(c.row->ItemPrice));
        Click((c.cancel ? Sheet().cancelButton() : Sheet().buyButton())->gameObject());
        Step(3);
        EXPECT_FALSE(Sheet().isOpen());
        EXPECT_EQ(Profile().GetGold() - before, c.goldAtOnce);
        EXPECT_EQ(NoticeText(), c.notice != 0 ? Words::Get(c.notice) : "<no notice>");
        // The pending purchase ends with the shop closed: its gold comes all
        // the same.
        CloseAll();
        Step(3 * kSecond);
        EXPECT_EQ(Profile().GetGold() - before, c.goldLater);
        EXPECT_EQ(Profile().GetUnfinishedPurchaseReceipts().size(), 0u);
        Click(Lobby("ButtonShop"));
    }
    Step(3 * kSecond);
    const UIGoldGem& counter = *ui_->GetGlobalUI()->GetGoldGem();
    EXPECT_EQ(TextOf(counter.Text_Gold->textField), std::to_string(Profile().GetGold()))
        << "the counter counted the bought gold up";
}

// The offer holds distinct cards of fighters owned, its first slot for an
// advertisement and the others for gold; a slot taken stays taken until the
// offer's time is up, and the countdown says how long that is.
TEST_F(ShopTest, TheCardShopsOfferItsSlotsAndItsCountdown) {
    Click(Lobby("ButtonCardShop"));
    ASSERT_EQ(popups_->TopPopup(), popups_->Popup_ShopCard.Get());
    const std::vector<int> owned = Profile().GetUserCharacterNoList();
    std::vector<UIScrollItem_CardShopItem*> offered = Offered();
    ASSERT_EQ(offered.size(), owned.size()) << "fewer fighters owned than slots";
    EXPECT_TRUE(offered[0]->isAdsCard);
    EXPECT_TRUE(offered[0]->buttonEnableAds->gameObject().activeSelf());
    EXPECT_FALSE(offered[1]->isAdsCard);
    EXPECT_TRUE(offered[1]->buttonBuy->gameObject().activeSelf());
    EXPECT_NE(offered[0]->GetItemNo(), offered[1]->GetItemNo());
    // The whole seconds left: the first frame gone, 3:59:59.
    EXPECT_EQ(TextOf(CardShop().cardRefreshRemainTime),
              Words::Get(WordID::CardShopRefresh) + "03:59:59");
    Step(kSecond);
    EXPECT_EQ(TextOf(CardShop().cardRefreshRemainTime),
              Words::Get(WordID::CardShopRefresh) + "03:59:58");

    // Too little gold: a word, and nothing taken.
    UIScrollItem_CardShopItem& gold = *offered[1];
    const int fighter = gold.GetItemNo();
    const int cards = Cards(fighter);
    Click(gold.buttonBuy->gameObject());
    EXPECT_EQ(NoticeText(), Words::Get(WordID::NotEnoughGold));
    popups_->ClosePopup(false);
    Step();
    EXPECT_EQ(Cards(fighter), cards);

    Profile().AddGold(gold.info.Price1 + 30);
    Click(gold.buttonBuy->gameObject());
    EXPECT_EQ(Profile().GetGold(), 30);
    EXPECT_EQ(Cards(fighter), cards + gold.info.Amount1);
    EXPECT_EQ(Profile().GetShopCardState(gold.GetProductNo()), 1);
    EXPECT_EQ(TextOf(gold.characterCardAmount).substr(0, std::to_string(cards + 5).size()),
              std::to_string(cards + gold.info.Amount1));
    Step(kSecond);
    EXPECT_TRUE(Shown(gold.buttonDisable));
    EXPECT_FALSE(gold.buttonBuy->gameObject().activeSelf());

    // The advertisement slot, watched to its reward.
    UIScrollItem_CardShopItem& ads = *offered[0];
    const int adsCards = Cards(ads.GetItemNo());
    Click(ads.buttonEnableAds->gameObject());
    ASSERT_TRUE(StepUntil([] { return StandInAdNetwork::Instance().IsShowing(); }, 5.0f));
    Button* close = StandInAdNetwork::Instance().screen().closeButton();
    ASSERT_TRUE(StepUntil([close] { return close->gameObject().activeInHierarchy(); }, 5.0f));
    Step();
    Click(close->gameObject());
    ASSERT_TRUE(StepUntil([&] { return Cards(ads.GetItemNo()) > adsCards; }, 2.0f));
    EXPECT_EQ(Cards(ads.GetItemNo()), adsCards + ads.info.Amount1);

    // Reopened within the offer's time: the same offer, taken slots taken.
    CloseAll();
    clock_->Advance(kRefresh - 60);
    Click(Lobby("ButtonCardShop"));
    Step(kSecond);
    EXPECT_EQ(Offered(), offered);
    EXPECT_TRUE(Shown(gold.buttonDisable));
    EXPECT_TRUE(Shown(ads.buttonDisable));
    EXPECT_EQ(
        TextOf(CardShop().cardRefreshRemainTime).substr(Words::Get(WordID::CardShopRefresh).size()),
        "00:00:58");
    // Its time runs out while it is shown: a new offer, every slot open.
    clock_->Advance(60);
    Step(60 * kSecond);
    for (UIScrollItem_CardShopItem* slot : Offered()) {
        EXPECT_FALSE(Shown(slot->buttonDisable)) << slot->GetProductNo();
        EXPECT_EQ(Profile().GetShopCardState(slot->GetProductNo()), 0);
    }
}

// A level that needs no cards fills the gauge instead of dividing by zero.
TEST_F(ShopTest, ACardNeedOfZeroShowsAFullGauge) {
    const int fighter = Profile().GetUserCharacterNoList().front();
    const int lv = Profile().GetCharacterInfo(fighter)->lv;
    // This test's own engine holds its own tables.
    auto* next = const_cast<TableCharacterAbilityInfo*>(
        TableManager::instance().GetCharacterAbilityInfo(fighter, lv + 1));
    ASSERT_NE(next, nullptr);
    next->upgradeNeedAmount = 0;
    Click(Lobby("ButtonCardShop"));
    for (UIScrollItem_CardShopItem* slot : Offered()) {
        if (slot->GetItemNo() == fighter) {
            EXPECT_FLOAT_EQ(slot->characterProgress->value(), slot->characterProgress->maxValue);
            EXPECT_EQ(TextOf(slot->characterCardAmount), std::to_string(Cards(fighter)) + "/0");
        }
    }
}

TEST(CardShopTimerTest, TheWaitStaysBetweenOneSecondAndTheRefreshTime) {
    constexpr int kNow = 1'000'000;
    struct Case {
        const char* name;
        int drawnAt;
        int refreshTime;
        bool empty;
        bool redraw;
        int seconds;
    };
    const Case cases[] = {
        {"just drawn", kNow, 30, false, false, 30},
        {"part gone", kNow - 12, 30, false, false, 18},
        {"time up", kNow - 30, 30, false, true, 30},
        {"long gone", kNow - 5000, 30, false, true, 30},
        {"empty offer", kNow, 30, true, true, 30},
        {"clock set back", kNow + 3600, 30, false, true, 30},
        {"refresh time 0", kNow, 0, false, false, 1},
        {"refresh time below 0", kNow - 1, -30, false, true, 1},
        {"far future moment", 2'147'000'000, 14400, false, true, 14400},
    };
    for (const Case& c : cases) {
        const CardShopTimer::Wait wait =
            CardShopTimer::Next(c.drawnAt, c.refreshTime, kNow, c.empty);
        EXPECT_EQ(wait.redraw, c.redraw) << c.name;
        EXPECT_EQ(wait.seconds, c.seconds) << c.name;
    }
    EXPECT_EQ(CardShopTimer::Clock(3725), "01:02:05");
    EXPECT_EQ(CardShopTimer::Clock(0), "00:00:00");
    EXPECT_EQ(CardShopTimer::Clock(100 * 3600), "100:00:00");
}

}  // namespace
}  // namespace gemfall::test
