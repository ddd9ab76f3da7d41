/*
 * Drives the ranking board frame by frame while a loopback server answers its two requests, the
 * player's own rank and one page of rows, and then compares what the board shows with what the
 * server was asked. The fixture points the shared ranking manager at that server, and Answer
 * records the requests it gets, so a test can tell a reused result from a fresh one. A test opens
 * or scrolls the board, calls Settle to let the replies arrive, and only then reads the texts, the
 * row list and the request log. The last test checks the flag lookup without a server.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "content/FlagPictures.h"
#include "online/RankDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/store/Base64.h"
#include "platform/ui/Image.h"
#include "ui/InterfaceFixture.h"
#include "ui/popups/UIPopup_Ranking.h"
#include "ui/popups/UIScrollItem_RankItem.h"
#include "ui/popups/UIScrollView_Rank.h"

namespace gemfall::test {
namespace {

// The season board over the real interface, against a ranking server on
// loopback that holds `pages` pages of 20 rows and may refuse one page once.
class RankingPopupTest : public InterfaceTest {
protected:
    // Takes over a ranking manager that is already registered and creates one only when there is
    // none, so the board and the test share the same object.
    RankingPopupTest() {
        ranking_ = RankDataManager::Registered();
        if (ranking_ == nullptr) {
            ranking_ = &GameObject::Create("RankDataManager").AddComponent<RankDataManager>();
        }
        ranking_->ServerAddress = server_.url();
        // Short limits end a stuck request long before the five seconds that Settle is willing to
        // wait.
        ranking_->httpOptions.connectTimeoutMs = 250;
        ranking_->httpOptions.totalTimeoutMs = 250;
    }

    HttpReply Answer(const HttpExchange& exchange) {
        if (exchange.path == "/getmyrank") {
            ++rankRequests_;
            return HttpReply::Text("1&57&1234");
        }
        if (exchange.path != "/getrankpage") {
            return HttpReply::Text("0");
        }
        const int page = std::stoi(exchange.form.at("page"));
        pagesAsked_ += std::to_string(page) + " ";
        // The exchange disarms the refusal on whichever page request comes first, even one for
        // another page. Arm it just before the request meant to fail: set to 1 before the board
        // opens, it would be used up by page 0.
        if (page == refusePage_.exchange(-1)) {
            return HttpReply::Text("0");
        }
        // The header holds success, this page, the last page's index and the row count. With three
        // pages, page 0 starts "1&0&2&20".
        std::string body = "1&" + std::to_string(page) + "&" + std::to_string(pages_ - 1) + "&20";
        for (int i = 0; i < 20; ++i) {
            const int rank = page * 20 + i + 1;
            // A row's first field is a ten-letter prefix, a two-letter country and the encoded
            // name, run together without a separator; rank and score follow. Page 1 with i = 0
            // gives country KR, Player21, rank 21 and score 99979.
            body += "&ABCDEFGHJK" + std::string(i % 2 == 0 ? "KR" : "ZZ") +
                    Base64::Encode("Player" + std::to_string(rank)) + "&" + std::to_string(rank) +
                    "&" + std::to_string(100000 - rank);
        }
        return HttpReply::Text(body);
    }

    UIPopup_Ranking& Board() { return *popups_->Pop_Rank->GetComponent<UIPopup_Ranking>(); }
    // Steps until the board waits on nothing, a few frames more after.
    void Settle() {
        // The limit is real time, since the reply comes over a socket, and the short sleep between
        // frames gives the server time to answer.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        Step(2);
        while (Shown(Board().loading) && std::chrono::steady_clock::now() < giveUp) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion here leaves only Settle; the calling test goes on with its own checks.
        ASSERT_FALSE(Shown(Board().loading));
        Step(3);
    }

    std::atomic<int> rankRequests_{0};
    std::atomic<int> refusePage_{-1};
    int pages_ = 3;
    std::string pagesAsked_;
    // Declared after the counters and the page log that Answer uses, so they exist before the
    // server starts and outlive it when the fixture is destroyed.
    LoopbackServer server_{[this](const HttpExchange& exchange) { return Answer(exchange); }};
    RankDataManager* ranking_ = nullptr;
};

TEST_F(RankingPopupTest, OpeningShowsThePlayerAndTheFirstPageAndReopeningSoonAsksNothing) {
    popups_->OpenPopup_Ranking();
    UIPopup_Ranking& board = Board();
    // Read before any frame has run, so no reply can have filled the player's row yet.
    EXPECT_EQ(TextOf(board.myRankInfo->RankText), "-") << "not ranked yet";
    EXPECT_EQ(TextOf(board.myRankInfo->ScoreText), "-");
    Settle();
    EXPECT_EQ(TextOf(board.myRankInfo->RankText), "57");
    EXPECT_EQ(TextOf(board.myRankInfo->ScoreText), "1234");
    EXPECT_EQ(TextOf(board.myRankInfo->UserNameText), Profile().GetNickName());
    ASSERT_EQ(board.itemList.size(), 20u);
    EXPECT_EQ(board.itemList[0].UserName, "Player1");
    EXPECT_EQ(board.itemList[0].CountryCode, "KR");
    EXPECT_TRUE(board.scrollViewRank->gameObject().activeSelf());
    EXPECT_FALSE(Shown(board.error));
    // The first rows show: rank, name and flag.
    const auto& cells = board.scrollViewRank->cells;
    ASSERT_FALSE(cells.empty());
    const auto& top = *static_cast<UIScrollItem_RankItem*>(cells.front().Get());
    EXPECT_EQ(TextOf(top.RankText), "1");
    EXPECT_EQ(TextOf(top.UserNameText), "Player1");
    EXPECT_EQ(top.CountryFlag->sprite.texture, FlagPictures::ForCountry("KR")->texture);

    board.OnClosePopup();
    popups_->OpenPopup_Ranking();
    Settle();
    EXPECT_EQ(rankRequests_.load(), 1) << "fresh for 20 seconds: one pair of requests";
    EXPECT_EQ(pagesAsked_, "0 ");
    EXPECT_EQ(board.itemList.size(), 20u);
}

TEST_F(RankingPopupTest, PagesLoadToTheBoardsEndOrTheTenthPage) {
    struct Case {
        int pages;
        int lastAsked;
    };
    // A board of 3 pages ends at index 2 with 60 rows; one of 20 pages is cut off at index 9 with
    // 200 rows.
    for (const Case c : {Case{3, 2}, Case{20, 9}}) {
        SCOPED_TRACE(c.pages);
        pages_ = c.pages;
        pagesAsked_.clear();
        // Makes the last result stale. Otherwise the second case would open within the 20 seconds
        // of freshness and keep the first case's rows.
        Board().lastRequestTime = 0.0;
        popups_->OpenPopup_Ranking();
        Settle();
        // Twelve calls are more than the nine that the longer case needs, so the surplus ones
        // prove that nothing is asked past the end.
        for (int i = 0; i < 12; ++i) {
            Board().ShowNextPage();
            Settle();
        }
        EXPECT_EQ(Board().currentPage, c.lastAsked);
        EXPECT_EQ(Board().itemList.size(), static_cast<std::size_t>(20 * (c.lastAsked + 1)));
        std::string expected;
        for (int page = 0; page <= c.lastAsked; ++page) {
            expected += std::to_string(page) + " ";
        }
        EXPECT_EQ(pagesAsked_, expected);
        Board().OnClosePopup();
    }
}

TEST_F(RankingPopupTest, ScrollingToTheEndAsksForTheNextPageAndAFailedPageIsAskedAgain) {
    popups_->OpenPopup_Ranking();
    Settle();
    // Armed only once page 0 has loaded, so that the refusal falls on page 1.
    refusePage_ = 1;
    ScrollRect& scroll = *Board().scrollViewRank->gameObject().GetComponent<ScrollRect>();
    scroll.SetNormalizedPosition({0.0f, 0.0f});
    Settle();
    EXPECT_EQ(pagesAsked_, "0 1 ") << "the end of the list asks for the next page";
    EXPECT_EQ(Board().itemList.size(), 20u) << "which failed";
    EXPECT_FALSE(Shown(Board().error)) << "a later page failing keeps the list";
    // A little back up, the last row still in view.
    scroll.SetNormalizedPosition({0.0f, 0.03f});
    Settle();
    EXPECT_EQ(pagesAsked_, "0 1 1 ") << "scrolled at the end again: the same page, not the next";
    EXPECT_EQ(Board().itemList.size(), 40u);
    // Index 20 is the first row of page 1, whose rank is 1 * 20 + 0 + 1 = 21.
    EXPECT_EQ(Board().itemList[20].Rank, 21);
}

TEST_F(RankingPopupTest, AFirstPageThatFailsShowsTheErrorAndIsAskedAgainOnTheNextOpening) {
    // Only page requests can be refused; the player's own rank is still answered, which is why 57
    // shows beside the error.
    refusePage_ = 0;
    popups_->OpenPopup_Ranking();
    Settle();
    EXPECT_TRUE(Shown(Board().error));
    EXPECT_FALSE(Board().scrollViewRank->gameObject().activeSelf());
    EXPECT_EQ(TextOf(Board().myRankInfo->RankText), "57") << "the player's row still shows";
    Board().OnClosePopup();
    popups_->OpenPopup_Ranking();
    Settle();
    EXPECT_EQ(pagesAsked_, "0 0 ") << "nothing was stamped fresh";
    EXPECT_FALSE(Shown(Board().error));
    EXPECT_EQ(Board().itemList.size(), 20u);
}

// Pointers are compared, so codes without a flag must share one neutral picture. The malformed
// codes cover empty, too short, lower case, too long and a digit, each of which gives null.
TEST(FlagPicturesTest, KnownCodesHaveTheirFlagOthersTheNeutralOneMalformedNone) {
    EXPECT_TRUE(FlagPictures::HasOwnFlag("KR"));
    EXPECT_FALSE(FlagPictures::HasOwnFlag("ZZ"));
    ASSERT_NE(FlagPictures::ForCountry("KR"), nullptr);
    ASSERT_NE(FlagPictures::ForCountry("ZZ"), nullptr);
    EXPECT_NE(FlagPictures::ForCountry("KR"), FlagPictures::ForCountry("US"));
    EXPECT_EQ(FlagPictures::ForCountry("ZZ"), FlagPictures::ForCountry("QQ")) << "one neutral flag";
    for (const char* malformed : {"", "K", "kr", "KOR", "K1"}) {
        EXPECT_EQ(FlagPictures::ForCountry(malformed), nullptr) << malformed;
    }
}

}  // namespace
}  // namespace gemfall::test
