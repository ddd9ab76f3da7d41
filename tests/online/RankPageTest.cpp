/*
 * Drives the ranking client's page and rank requests against small scripted servers on loopback
 * and checks both what the callback gets and what the client keeps. Each test gives a
 * LoopbackServer its handler, points a new client at that server's url, asks, and steps engine
 * frames until the counters the callbacks write have moved. Only then are results compared, after
 * a few more frames in which a second callback would show in the counts. The fixture's counters
 * outlive one request, so a test that asks again sets them back first.
 */
#include <atomic>
#include <string>

#include "LoopbackServer.h"
#include "online/RankDataManager.h"
#include "online/RankFixture.h"

namespace gemfall::test {
namespace {

class RankPageTest : public RankTest {
protected:
    // Asks page 0 and steps until it was answered.
    void AskPage(RankDataManager& manager) {
        manager.RequestGetRankList(Identity("Player"), 0, [this](const VantorRankInfo* page) {
            ++calls;
            received = page;
            // The values are copied because the pointer leads to the client's own page, which a
            // later request may replace or drop.
            if (page != nullptr) {
                copy = *page;
            }
        });
    }

    int calls = 0;
    // Not owned. Once the client is destroyed or has asked again, only a comparison with null is
    // meaningful; the contents are read from the copy.
    const VantorRankInfo* received = nullptr;
    VantorRankInfo copy;
};

TEST_F(RankPageTest, APageIsReadWholeOrNotAtAll) {
    const std::string a = Identity("Ann");
    const std::string b = Identity("\xEB\xB3\x84", "BCDEFGHJKL09");
    struct Case {
        std::string body;
        bool page;
        // The malformed answer's error line is written.
        bool malformed = false;
    };
    // Fields are split at '&': in the first body page 0, last page 4 and 2 entries follow the
    // leading 1, then each entry has identity, rank and score. The bad bodies announce 5 entries
    // but carry one, announce -1, announce one but carry two, shorten the key to ten characters,
    // put "!!!!" where Base64 belongs, or use a word for a number.
    const std::vector<Case> cases = {
        {"1&0&4&2&" + a + "&1&900&" + b + "&2&850", true},
        {"1&0&4&0", true},
        {"1&0&4&5&" + a + "&1&900", false, true},
        {"1&0&4&-1", false, true},
        {"1&0&4&1&" + a + "&1&900&" + b + "&2&850", false, true},
        {"1&0&4&1&ABCDEFGHJK&1&900", false, true},
        {"1&0&4&1&" + std::string(kUserKey) + "!!!!&1&900", false, true},
        {"1&0&4&1&" + a + "&first&900", false, true},
        {"1&zero&4&0", false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.body);
        LoopbackServer server([&](const HttpExchange&) { return HttpReply::Text(test.body); });
        RankDataManager& manager = MakeManager(server.url());
        // A page received before: a bad answer leaves it as it was.
        manager.rankList = std::make_unique<VantorRankInfo>();
        // No body in the table carries a 9, so finding it afterwards proves that the bad answer
        // wrote nothing into the kept page.
        manager.rankList->pageMax = 9;
        LogCapture log;
        calls = 0;
        AskPage(manager);
        StepUntil([&] { return calls > 0; });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(received != nullptr, test.page);
        EXPECT_EQ(log.Contains("RequestGetRankListWWW Error"), test.malformed);
        // The flag has to be down after a bad answer as well as after a good one.
        EXPECT_FALSE(manager.refreshRankListFlag);
        if (!test.page) {
            ASSERT_NE(manager.rankList, nullptr);
            EXPECT_EQ(manager.rankList->pageMax, 9);
        }
        // The next case makes its own client, so this one goes while its server still exists.
        Object::DestroyImmediate(manager.gameObject());
    }
}

TEST_F(RankPageTest, APageNamesItsEntriesAndShowsNoControlCharacters) {
    const std::string a = Identity("Ann");
    const std::string b = Identity("\xEB\xB3\x84", "BCDEFGHJKL09");
    // The name holds a newline, an escape character and a delete character, with the printable
    // "[2J" between the last two.
    const std::string hostile = Identity("Eve\n\x1B[2J\x7F", "CDEFGHJKLMUS");
    LoopbackServer server([&](const HttpExchange&) {
        return HttpReply::Text("1&0&4&3&" + a + "&1&900&" + b + "&2&850&" + hostile + "&3&10");
    });
    RankDataManager& manager = MakeManager(server.url());
    AskPage(manager);
    StepUntil([&] { return calls > 0; });
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received, manager.rankList.get());
    EXPECT_EQ(copy.pageCurrent, 0);
    EXPECT_EQ(copy.pageMax, 4);
    ASSERT_EQ(copy.rankUserList.size(), 3u);
    const VantorRankUserInfo& first = copy.rankUserList[0];
    // UserKey keeps the whole identity, key and Base64 name together; only UserName is decoded.
    EXPECT_EQ(first.UserKey, a);
    EXPECT_EQ(first.UserName, "Ann");
    // The country is the key's last two characters: "ABCDEFGHJKKR" gives "KR".
    EXPECT_EQ(first.CountryCode, "KR");
    EXPECT_EQ(first.Rank, 1);
    EXPECT_EQ(first.Score, 900);
    EXPECT_EQ(copy.rankUserList[1].UserName, "\xEB\xB3\x84");
    // Digits are no country: the flag is the neutral one.
    EXPECT_EQ(copy.rankUserList[1].CountryCode, "");
    // Each control character becomes one U+FFFD (three bytes in UTF-8), and the printable
    // characters stay.
    EXPECT_EQ(copy.rankUserList[2].UserName, "Eve\xEF\xBF\xBD\xEF\xBF\xBD[2J\xEF\xBF\xBD");
    EXPECT_EQ(copy.rankUserList[2].CountryCode, "US");
}

TEST_F(RankPageTest, AFailedPageIsAskedOnceMoreAndASecondTryThatGetsThroughAnswersIt) {
    // The first try finds its connection closed without an answer.
    std::atomic<int> tries = 0;
    LoopbackServer server([&tries](const HttpExchange&) {
        // The first request sees 0 and is cut off; the second sees 1 and gets a well-formed page
        // without entries.
        return tries++ == 0 ? HttpReply::Close() : HttpReply::Text("1&0&0&0");
    });
    RankDataManager& manager = MakeManager(server.url());
    LogCapture log;
    AskPage(manager);
    StepUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(log.Contains("Rank Error "));
    EXPECT_EQ(server.requests().size(), 2u);

    // Gone for both tries: none, and no page kept.
    server.Stop();
    calls = 0;
    AskPage(manager);
    StepUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, nullptr);
    // A malformed answer leaves the earlier page in place, but a request that fails on both tries
    // clears it.
    EXPECT_EQ(manager.rankList, nullptr);
}

TEST_F(RankPageTest, AServerThatNeverAnswersOrAnswersTooMuchIsAFailure) {
    LoopbackServer silent([](const HttpExchange&) { return HttpReply::Silent(); });
    LoopbackServer closing([](const HttpExchange&) { return HttpReply::Close(); });
    // The body is 8 + 8000 = 8008 bytes, above the 4096 the test client accepts. The silent server
    // is ended by the 250 ms time-out instead.
    LoopbackServer huge(
        [](const HttpExchange&) { return HttpReply::Text("1&0&0&0&" + std::string(8000, 'A')); });
    for (LoopbackServer* server : {&silent, &closing, &huge}) {
        RankDataManager& manager = MakeManager(server->url());
        LogCapture log;
        calls = 0;
        // Starts at -1 so that the 0 expected below can only have come from the callback.
        int rank = -1;
        int rankCalls = 0;
        AskPage(manager);
        manager.RequestGetMyRank(Identity("Player"), [&](int value) {
            ++rankCalls;
            rank = value;
        });
        StepUntil([&] { return calls > 0 && rankCalls > 0; });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(received, nullptr);
        EXPECT_EQ(rankCalls, 1);
        EXPECT_EQ(rank, 0);
        EXPECT_TRUE(log.Contains("Rank Error "));
        Object::DestroyImmediate(manager.gameObject());
    }
    // The page and the rank request are each tried twice: 2 x 2 = 4.
    EXPECT_EQ(silent.requests().size(), 4u);
}

TEST_F(RankPageTest, AnswersToABoardClosedAndOpenedAgainAreDropped) {
    LoopbackServer server([](const HttpExchange& exchange) {
        return HttpReply::Text(exchange.form.count("page") != 0 && exchange.form.at("page") == "1"
                                   ? "1&1&1&0"
                                   : "1&0&1&0");
    });
    RankDataManager& manager = MakeManager(server.url());
    int ranks = 0;
    AskPage(manager);
    manager.RequestGetMyRank(Identity("Player"), [&ranks](int) { ++ranks; });
    // The board closes and opens again before the answers are in.
    manager.NewBoardGeneration();
    manager.RequestGetRankList(Identity("Player"), 1, [this](const VantorRankInfo* page) {
        ++calls;
        received = page;
    });
    // Waiting for the transfers to end matters: while an old answer was still under way, the
    // counts below could not show that it is dropped.
    StepUntil([&] { return calls > 0 && engine().http().inFlight() == 0; });
    EXPECT_EQ(calls, 1);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->pageCurrent, 1);
    EXPECT_EQ(manager.rankList->pageCurrent, 1);
    EXPECT_EQ(ranks, 0);
    EXPECT_EQ(engine().http().inFlight(), 0);
}

}  // namespace
}  // namespace gemfall::test
