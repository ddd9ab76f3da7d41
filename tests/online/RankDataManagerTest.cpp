/*
 * Tests the ranking client against a server whose reply is plain text chosen by the test, so
 * malformed replies can be tried as easily as good ones. A test sets the text with Answer, sends a
 * request, steps the engine until the callback has come, then looks at the values passed, the rank
 * and score the manager stored, and the log. Other tests read the requests the server received, to
 * check the exact form fields posted or that nothing was sent.
 */
#include "online/RankDataManager.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "online/RankFixture.h"

namespace gemfall::test {
namespace {

// A server that answers every request with one scripted text.
HttpReply Says(std::string body) {
    return HttpReply::Text(std::move(body));
}

class RankDataManagerTest : public RankTest {
protected:
    // The server's thread may be reading the text while the test changes it, hence the lock here
    // and in the handler. Set the text before sending, or the request may get the one before.
    void Answer(std::string body) {
        const std::lock_guard lock(mutex_);
        answer_ = std::move(body);
    }

    // Before the server, whose thread reads them.
    std::mutex mutex_;
    std::string answer_ = "0";
    // Declared last and so destroyed first, while the mutex and the text its handler uses still
    // exist.
    LoopbackServer server{[this](const HttpExchange&) {
        const std::lock_guard lock(mutex_);
        return Says(answer_);
    }};
};

// What one request called back with, and how often.
struct Calls {
    // The callbacks hold a reference to this, so it has to outlive the request. A -1 means that no
    // value was passed; `second` is the score of the previous season and `text` the device secret.
    int count = 0;
    int value = -1;
    int second = -1;
    std::optional<std::string> text;
};

enum class Op { CheckUserKey, SendScore, GetMyRank, GetPrevSeason, GetSeasonInfo, ChangeNickName };

// Makes one request with fixed, well-formed arguments, so that the outcome depends on the server's
// text alone.
void Send(RankDataManager& manager, Op op, Calls& calls) {
    const std::string id = RankTest::Identity("Player");
    // Shared by the four requests that call back with a single number.
    const auto one = [&calls](int value) {
        ++calls.count;
        calls.value = value;
    };
    switch (op) {
        case Op::CheckUserKey:
            manager.RequestCheckUserKey("ABCDEFGHJKKR",
                                        [&calls](int code, std::optional<std::string> value) {
                                            ++calls.count;
                                            calls.value = code;
                                            calls.text = std::move(value);
                                        });
            break;
        case Op::SendScore:
            manager.RequestSendScore(id, 900, "secret", one);
            break;
        case Op::GetMyRank:
            manager.RequestGetMyRank(id, one);
            break;
        case Op::GetPrevSeason:
            manager.RequestGetPrevSeason(id, [&calls](int rank, int score) {
                ++calls.count;
                calls.value = rank;
                calls.second = score;
            });
            break;
        case Op::GetSeasonInfo:
            manager.RequestGetSeasonInfo(one);
            break;
        case Op::ChangeNickName:
            manager.RequestChangeNickName(id, RankTest::Identity("Other"), "secret", one);
            break;
    }
}

TEST_F(RankDataManagerTest, EveryAnswerCallsBackExactlyOnce) {
    struct Case {
        Op op;
        const char* body;
        int value;
        // The rank and score stored after it (0, 0: none stored).
        int myRank = 0;
        int myScore = 0;
        // A malformed answer's error line; empty when none.
        const char* error = "";
        // Left at -1, the second value isn't checked.
        int second = -1;
    };
    // A good reply is a code of 1 and its fields: "1&57&1234" is rank 57 with score 1234, line
    // break or not. A refusal such as "0", or an empty reply, gives 0 and no error line. A reply
    // that can't be read also gives 0 but is logged: a field missing, a word for a number, or
    // 99999999999, which doesn't fit an int. The last season's rank is passed on but not stored,
    // so its stored values stay 0.
    const std::vector<Case> cases = {
        {Op::GetMyRank, "1&57&1234", 57, 57, 1234},
        {Op::GetMyRank, "1&57&1234\r\n", 57, 57, 1234},
        {Op::GetMyRank, "0", 0},
        {Op::GetMyRank, "4", 0},
        {Op::GetMyRank, "", 0},
        {Op::GetMyRank, "1&57", 0, 0, 0, "RequestGetMyRankWWW Error"},
        {Op::GetMyRank, "1&fifty&1234", 0, 0, 0, "RequestGetMyRankWWW Error"},
        {Op::GetMyRank, "<html>oops</html>", 0, 0, 0, "RequestGetMyRankWWW Error"},
        {Op::SendScore, "1&3&1500", 1, 3, 1500},
        {Op::SendScore, "0", 0},
        {Op::SendScore, "3", 0},
        {Op::SendScore, "1&3&99999999999", 0, 0, 0, "RequestSendScoreWWW Error"},
        {Op::GetPrevSeason, "1&5&700", 5, 0, 0, "", 700},
        {Op::GetPrevSeason, "0", 0, 0, 0, "", 0},
        {Op::GetPrevSeason, "2", 0, 0, 0, "", 0},
        {Op::GetPrevSeason, "1&5&", 0, 0, 0, "RequestGetPrevSeasonWWW Error", 0},
        {Op::GetSeasonInfo, "1&2", 2},
        {Op::GetSeasonInfo, "0", 0},
        {Op::GetSeasonInfo, "1", 0, 0, 0, "RequestGetSeasonInfoWWW Error"},
        {Op::CheckUserKey, "2", 2},
        {Op::CheckUserKey, "0", 0},
        {Op::CheckUserKey, "", 0},
        {Op::CheckUserKey, "1", 0, 0, 0, "RequestCheckUserKeyWWW Error"},
        {Op::CheckUserKey, "x&0123456789abcdef0123456789abcdef", 0, 0, 0,
         "RequestCheckUserKeyWWW Error"},
        {Op::ChangeNickName, "1", 1},
        {Op::ChangeNickName, "3", 3},
        {Op::ChangeNickName, "0", 0},
        {Op::ChangeNickName, "yes", 0, 0, 0, "RequestChangeNickNameWWW Error"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string("answer \"") + test.body + "\" to request " +
                     std::to_string(static_cast<int>(test.op)));
        Answer(test.body);
        // Each case gets a manager of its own, since a rank stored by one case would spoil the
        // zeros expected in the next.
        RankDataManager& manager = MakeManager(server.url());
        // The capture starts before the request is sent and ends with the case, so it holds only
        // this case's lines.
        LogCapture log;
        Calls calls;
        Send(manager, test.op, calls);
        StepUntil([&] { return calls.count > 0; });
        EXPECT_EQ(calls.count, 1);
        EXPECT_EQ(calls.value, test.value);
        if (test.second >= 0) {
            EXPECT_EQ(calls.second, test.second);
        }
        EXPECT_EQ(manager.GetMyRank(), test.myRank);
        EXPECT_EQ(manager.GetMyScore(), test.myScore);
        if (*test.error != '\0') {
            EXPECT_TRUE(log.Contains(test.error));
        } else {
            // This shorter text is part of each error line in the table, so an error logged by any
            // of those requests is caught.
            EXPECT_FALSE(log.Contains("WWW Error"));
        }
        Object::DestroyImmediate(manager.gameObject());
    }
}

TEST_F(RankDataManagerTest, ASecondRankKeepsTheFirstAsThePreviousAndASecretIsNeverLogged) {
    RankDataManager& manager = MakeManager(server.url());
    Calls first;
    Answer("1&57&1234");
    Send(manager, Op::GetMyRank, first);
    StepUntil([&] { return first.count > 0; });
    Calls second;
    // The text changes only after the first answer has arrived; earlier, the first request could
    // have been given the second's rank.
    Answer("1&50&1300");
    Send(manager, Op::GetMyRank, second);
    StepUntil([&] { return second.count > 0; });
    // Storing 50 moved the 57 to the previous rank instead of dropping it.
    EXPECT_EQ(manager.GetMyRankPrev(), 57);
    EXPECT_EQ(manager.GetMyRank(), 50);
    EXPECT_EQ(manager.GetMyScore(), 1300);
    EXPECT_TRUE(manager.refreshRankListFlag);

    const std::string secret = "0123456789abcdef0123456789abcdef";
    // The second reply has a field too many, so the secret must stay out of the log even when the
    // reply isn't of the usual form.
    for (const std::string& body : {"1&" + secret, "1&" + secret + "&extra"}) {
        LogCapture log;
        Calls check;
        Answer(body);
        Send(manager, Op::CheckUserKey, check);
        StepUntil([&] { return check.count > 0; });
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
        // The test leaves open whether the reply with the extra field is accepted. If it is, the
        // secret has to come through without that field.
        if (check.value == 1) {
            EXPECT_EQ(check.text, secret);
        }
    }
}

TEST_F(RankDataManagerTest, RequestsPostTheirFieldsInOrderEncoded) {
    Answer("1&1&1");
    RankDataManager& manager = MakeManager(server.url());
    // A name whose Base64 holds '+', '/' and '='.
    const std::string id = Identity("\xFB\xFF\xBF?");
    // Makes sure the identity really holds a character that needs encoding; without one, the
    // comparison below would prove less.
    ASSERT_NE(id.find_first_of("+/="), std::string::npos);
    int answered = 0;
    // Takes any arguments, so one callback fits all seven requests, whatever they pass.
    const auto count = [&answered](auto&&...) { ++answered; };
    manager.RequestCheckUserKey(kUserKey, count);
    // The score is the largest 32-bit int and must be posted with all its digits. The secret holds
    // '+' and '=', which a form body has to encode: "s3cr+t=" is sent as "s3cr%2Bt%3D".
    manager.RequestSendScore(id, 2147483647, "s3cr+t=", count);
    manager.RequestGetMyRank(id, count);
    manager.RequestGetRankList(id, 3, count);
    manager.RequestChangeNickName(id, Identity("New"), "s3cr+t=", count);
    manager.RequestGetPrevSeason(id, count);
    manager.RequestGetSeasonInfo(count);
    // Only the number of answers matters here. The one text can't suit all seven requests, but an
    // unreadable reply calls back too.
    StepUntil([&] { return answered == 7; });

    std::vector<std::pair<std::string, std::string>> seen;
    for (const HttpExchange& exchange : server.requests()) {
        EXPECT_EQ(exchange.method, "POST");
        seen.emplace_back(exchange.path, exchange.body);
    }
    // Encodes only the three characters of Base64 that need it; the rest of an identity is letters
    // and digits. It is written out here so that the client's own encoding isn't checked against
    // itself.
    const auto encoded = [](std::string text) {
        std::string out;
        for (const char c : text) {
            if (c == '+')
                out += "%2B";
            else if (c == '/')
                out += "%2F";
            else if (c == '=')
                out += "%3D";
            else
                out += c;
        }
        return out;
    };
    const std::string userID = "userID=" + encoded(id);
    // Each body is compared as one string, so the order of its fields counts as well. The previous
    // season has no path of its own: it is asked for through /getmyrank with the board "season1".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/checkUserKey", "gameCode=gemfall&userKey=ABCDEFGHJKKR"},
        {"/sendscore",
         "gameCode=gemfall&boardName=season2&" + userID + "&score=2147483647&secret=s3cr%2Bt%3D"},
        {"/getmyrank", "gameCode=gemfall&boardName=season2&" + userID},
        {"/getrankpage", "gameCode=gemfall&boardName=season2&" + userID + "&page=3"},
        {"/changeNickName", "gameCode=gemfall&boardName=season2&userIDPrev=" + encoded(id) +
                                "&userIDNew=" + encoded(Identity("New")) + "&secret=s3cr%2Bt%3D"},
        {"/getmyrank", "gameCode=gemfall&boardName=season1&" + userID},
        {"/getcurrentseasoninfo", "gameCode=gemfall"},
    };
    // The requests are sent without waiting for each other, so their order of arrival isn't fixed.
    // Sorting both sides by path and then body also puts the two /getmyrank requests in a set
    // order.
    std::sort(seen.begin(), seen.end());
    std::vector<std::pair<std::string, std::string>> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(seen, sorted);
}

TEST_F(RankDataManagerTest, AScoreOfAShortIdentityAnswersZeroAndSendsNothing) {
    RankDataManager& manager = MakeManager(server.url());
    Calls calls;
    // The 12 characters of the key and one more make 13, one short of the 14 that ContractBoard
    // asks of an identity.
    manager.RequestSendScore(std::string(kUserKey) + "A", 100, "secret", [&calls](int result) {
        ++calls.count;
        calls.value = result;
    });
    // No frame has been stepped yet, so the callback must have come from within RequestSendScore
    // itself.
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.value, 0);
    // A few frames give a request that was queued after all the time to go out before the server's
    // list is checked.
    Step(5);
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace gemfall::test
