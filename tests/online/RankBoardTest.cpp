/*
 * Sends the client's requests through a loopback server to a real ranking server process and
 * checks both the replies and what the manager remembers of them. The requests answer through
 * callbacks, so the fixture's helpers step the engine until the callback has come and return its
 * value, which lets the tests read as plain calls. A test registers a key first, since the secret
 * it gets is needed for scores and renames.
 */
#include <optional>
#include <string>

#include "LoopbackServer.h"
#include "online/RankDataManager.h"
#include "online/RankFixture.h"
#include "online/RankServerProcess.h"

namespace gemfall::test {
namespace {

// The client's round trips against the real ranking server on its shipped
// configuration.
class RankBoardTest : public RankTest {
protected:
    // The order of these members matters: the server's handler uses `board`, and the manager is
    // made with the server's address. They are destroyed in reverse, so the server goes before the
    // process it forwards to.
    RankServerProcess board;
    LoopbackServer server{[this](const HttpExchange& exchange) { return board.Forward(exchange); }};
    RankDataManager& manager = MakeManager(server.url());

    // A user key's device secret, registered on the server.
    std::string Register(const std::string& key) {
        std::optional<std::string> secret;
        // Result codes start at 0, so -1 stands for no answer yet. The callback writes to these
        // locals, which is why the helper must not return before it has run.
        int code = -1;
        manager.RequestCheckUserKey(key, [&](int result, std::optional<std::string> value) {
            code = result;
            secret = std::move(value);
        });
        StepUntil([&] { return code >= 0; });
        EXPECT_EQ(code, 1);
        // Without a secret this returns an empty string, so the test goes on to report its
        // failures instead of throwing.
        return secret.value_or("");
    }

    int SendScore(const std::string& id, int score, const std::string& secret) {
        int result = -1;
        manager.RequestSendScore(id, score, secret, [&result](int value) { result = value; });
        StepUntil([&] { return result >= 0; });
        return result;
    }

    int Rename(const std::string& from, const std::string& to, const std::string& secret) {
        int result = -1;
        manager.RequestChangeNickName(from, to, secret, [&result](int value) { result = value; });
        StepUntil([&] { return result >= 0; });
        return result;
    }

    VantorRankInfo Page(int number) {
        std::optional<VantorRankInfo> page;
        // A failed request calls back with a null pointer, so the page alone couldn't tell a
        // failure from an answer still to come.
        bool answered = false;
        manager.RequestGetRankList(Identity("Ann"), number, [&](const VantorRankInfo* received) {
            answered = true;
            if (received != nullptr) {
                // The page is copied here, so the result doesn't depend on how long the pointer
                // stays valid.
                page = *received;
            }
        });
        StepUntil([&] { return answered; });
        EXPECT_TRUE(page.has_value());
        return page.value_or(VantorRankInfo{});
    }
};

TEST_F(RankBoardTest, KeysAreRegisteredOnceAndScoresNeedTheirSecret) {
    const std::string secret = Register(kUserKey);
    EXPECT_EQ(secret.size(), 32u);
    EXPECT_EQ(secret.find_first_not_of("0123456789abcdef"), std::string::npos);

    int again = -1;
    // Set beforehand, so that finding it empty later proves the callback was given no secret.
    std::optional<std::string> none = "unset";
    manager.RequestCheckUserKey(kUserKey, [&](int code, std::optional<std::string> value) {
        again = code;
        none = std::move(value);
    });
    StepUntil([&] { return again >= 0; });
    EXPECT_EQ(again, 2);
    EXPECT_FALSE(none.has_value());

    // This secret has the right form but wasn't issued for the key. A refused score reaches the
    // caller as 0, and the manager's rank stays 0.
    EXPECT_EQ(SendScore(Identity("Ann"), 500, "0123456789abcdef0123456789abcdef"), 0);
    EXPECT_EQ(SendScore(Identity("Ann"), 500, ""), 0);
    EXPECT_EQ(manager.GetMyRank(), 0);
    EXPECT_EQ(SendScore(Identity("Ann"), 500, secret), 1);
    EXPECT_EQ(manager.GetMyRank(), 1);
    EXPECT_EQ(manager.GetMyScore(), 500);
}

TEST_F(RankBoardTest, TheBoardKeepsEachBestRanksTiesByArrivalAndMovesARenamedEntry) {
    const std::string ann = Register(kUserKey);
    const std::string bo = Register("BCDEFGHJKLUS");
    const std::string cy = Register("CDEFGHJKLMJP");
    // The order of sending decides the tie: Ann and Cy both have 500, Ann was first, so the ranks
    // are Bo 1, Ann 2 and Cy 3.
    ASSERT_EQ(SendScore(Identity("Ann"), 500, ann), 1);
    ASSERT_EQ(SendScore(Identity("Bo", "BCDEFGHJKLUS"), 900, bo), 1);
    ASSERT_EQ(SendScore(Identity("Cy", "CDEFGHJKLMJP"), 500, cy), 1);
    // A lower score keeps the best.
    ASSERT_EQ(SendScore(Identity("Ann"), 100, ann), 1);
    // The reply to the score of 100 carries the best score and its rank, so the manager keeps 500
    // and rank 2.
    EXPECT_EQ(manager.GetMyRank(), 2);
    EXPECT_EQ(manager.GetMyScore(), 500);

    VantorRankInfo page = Page(0);
    EXPECT_EQ(page.pageCurrent, 0);
    // Pages count from 0, so three entries on a single page give a last page of 0.
    EXPECT_EQ(page.pageMax, 0);
    ASSERT_EQ(page.rankUserList.size(), 3u);
    EXPECT_EQ(page.rankUserList[0].UserName, "Bo");
    // The country is read from the last two letters of the key, "US" in BCDEFGHJKLUS.
    EXPECT_EQ(page.rankUserList[0].CountryCode, "US");
    EXPECT_EQ(page.rankUserList[1].UserName, "Ann");
    EXPECT_EQ(page.rankUserList[1].Rank, 2);
    EXPECT_EQ(page.rankUserList[2].UserName, "Cy");
    EXPECT_EQ(page.rankUserList[2].Rank, 3);
    // A page past the end is a proper answer with an empty list, not a failure; Page itself checks
    // that one was received.
    EXPECT_TRUE(Page(5).rankUserList.empty());

    // Another device cannot rename Ann; Ann's own can, under a name whose
    // Base64 holds '+', '/' and '='.
    const std::string renamed = Identity("\u00AF\u00A3\uAC00");
    // Bo's secret is valid, but for another key. Unlike a refused score, a refused rename passes
    // the server's 3 on to the caller.
    EXPECT_EQ(Rename(Identity("Ann"), renamed, bo), 3);
    EXPECT_EQ(Rename(Identity("Ann"), renamed, ann), 1);
    page = Page(0);
    ASSERT_EQ(page.rankUserList.size(), 3u);
    // The entry is still second, so the new name took over the old score and its place in the tie.
    EXPECT_EQ(page.rankUserList[1].UserKey, renamed);

    int season = -1;
    manager.RequestGetSeasonInfo([&season](int value) { season = value; });
    int previous = -1;
    manager.RequestGetPrevSeason(Identity("Ann"), [&previous](int rank, int) { previous = rank; });
    // Both requests are under way at once and may be answered in either order, so the wait is for
    // both.
    StepUntil([&] { return season >= 0 && previous >= 0; });
    EXPECT_EQ(season, 2);
    // The scores above went to the current season, so Ann has no rank in the one before.
    EXPECT_EQ(previous, 0);
}

}  // namespace
}  // namespace gemfall::test
