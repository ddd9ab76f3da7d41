/*
 * Runs the whole server over HTTP, on both stores for the shared cases and on Redis alone for the
 * rest, and compares its answers as text. An answer is a list of fields joined by '&', the first
 * of which is the outcome: 1 for success, 0 for a refused request or nothing found, 2 for a key
 * registered before, 3 for a wrong secret and 4 past the request limit. The usual path is to
 * register a key for its secret, send scores with that secret, and read them back through MyRank
 * and Page. Restarts within a test keep the fixture's folder and ports.
 */
#include <signal.h>

#include <atomic>
#include <thread>

#include "RankServerFixture.h"
#include "RedisConnection.h"

namespace gemfall::server::test {

namespace {

using RankServerTest = RankServerFixture;
// Cases of the Redis store alone.
using RedisServerTest = RankServerFixture;

// The first registration answers the secret, 32 lower-case hex digits after "1&". A second one
// answers a bare "2", so the secret is given out once.
TEST_P(RankServerTest, CheckUserKeyGivesOutOneSecretPerKey) {
    const std::string answer = Post("checkUserKey", {{"gameCode", "gemfall"}, {"userKey", Key(1)}});
    ASSERT_EQ(answer.size(), 2u + 32u) << answer;
    EXPECT_EQ(answer.substr(0, 2), "1&");
    EXPECT_EQ(answer.find_first_not_of("0123456789abcdef", 2), std::string::npos) << answer;
    EXPECT_EQ(Post("checkUserKey", {{"gameCode", "gemfall"}, {"userKey", Key(1)}}), "2");

    // In turn: a lower-case country, the letter O that the key alphabet leaves out, one character
    // too few, one too many, and nothing at all.
    for (const std::string& key : {std::string("AAAAAAAAAAKr"), std::string("AAAAAAAAAOKR"),
                                   std::string("AAAAAAAAAKR"), Key(2) + "A", std::string()}) {
        EXPECT_EQ(Post("checkUserKey", {{"gameCode", "gemfall"}, {"userKey", key}}), "0") << key;
    }
    EXPECT_EQ(Post("checkUserKey", {{"gameCode", "other"}, {"userKey", Key(3)}}), "0");
}

TEST_P(RankServerTest, SeasonInfoNamesTheCurrentSeasonOfTheGame) {
    EXPECT_EQ(Post("getcurrentseasoninfo", {{"gameCode", "gemfall"}}), "1&2");
    EXPECT_EQ(Post("getcurrentseasoninfo", {{"gameCode", "other"}}), "0");
    EXPECT_EQ(Post("getcurrentseasoninfo", {}), "0");
}

TEST_P(RankServerTest, TheBoardKeepsEachPlayersBestScorePerSeason) {
    const std::string a = Identity(Key(1), "Ann");
    const std::string b = Identity(Key(2), "Bo");
    const std::string secretA = Register(Key(1));
    const std::string secretB = Register(Key(2));

    // The fields after the outcome are the player's rank and best score on that board.
    EXPECT_EQ(SendScore(a, secretA, 100), "1&1&100");
    EXPECT_EQ(SendScore(b, secretB, 200), "1&1&200");
    // A lower score is accepted but changes nothing: the answer carries the standing best, 100,
    // and its rank behind Bo's 200.
    EXPECT_EQ(SendScore(a, secretA, 50), "1&2&100");
    EXPECT_EQ(SendScore(a, secretA, 300), "1&1&300");
    EXPECT_EQ(MyRank(a), "1&1&300");
    EXPECT_EQ(MyRank(Key(2)), "1&2&200");  // looked up by the key alone
    EXPECT_EQ(MyRank(Identity(Key(3), "Cy")), "0");

    // The previous season's board is a board of its own.
    EXPECT_EQ(MyRank(a, "season1"), "0");
    EXPECT_EQ(SendScore(a, secretA, 7, "season1"), "1&1&7");
    EXPECT_EQ(MyRank(a, "season1"), "1&1&7");
    EXPECT_EQ(MyRank(a), "1&1&300");
}

TEST_P(RankServerTest, EqualScoresRankInTheOrderTheyWereReached) {
    std::vector<std::string> identities;
    std::vector<std::string> secrets;
    for (int i = 1; i <= 5; ++i) {
        identities.push_back(Identity(Key(i), "P" + std::to_string(i)));
        secrets.push_back(Register(Key(i)));
    }
    // The order becomes P5 with 90, P2 and P3 with 70, P1 and P4 with 50: among equals the earlier
    // one ranks higher.
    const long long scores[] = {50, 70, 70, 50, 90};
    for (std::size_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(SendScore(identities[i], secrets[i], scores[i]).starts_with("1&"));
    }
    // Sending an equal best again does not make it newer.
    EXPECT_EQ(SendScore(identities[0], secrets[0], 50), "1&4&50");
    // Reaching 70 now puts the player after those who reached it before.
    EXPECT_EQ(SendScore(identities[0], secrets[0], 70), "1&4&70");

    const auto& id = identities;
    // A page answers its own number, the number of the last page, the count of its rows, then
    // identity, rank and score for each row. Five entries at three a page make pages 0 and 1.
    EXPECT_EQ(Page(0), "1&0&1&3&" + id[4] + "&1&90&" + id[1] + "&2&70&" + id[2] + "&3&70");
    EXPECT_EQ(Page(1), "1&1&1&2&" + id[0] + "&4&70&" + id[3] + "&5&50");
    // A page past the end is no error: it has zero rows and still names the last page.
    EXPECT_EQ(Page(2), "1&2&1&0");
    EXPECT_EQ(Page(2147483647), "1&2147483647&1&0");
    EXPECT_EQ(Page(0, "season1"), "1&0&0&0");
    EXPECT_EQ(MyRank(Key(4)), "1&5&50");

    // The order is the same after a restart, and a new score takes its place in it.
    ASSERT_EQ(StopServer(), 0);
    StartServer();
    EXPECT_EQ(MyRank(Key(1)), "1&4&70");
    // P4 goes from 50 to 80 and passes the three players at 70, who keep their order: P2 third, P3
    // fourth, P1 fifth.
    EXPECT_EQ(SendScore(identities[3], secrets[3], 80), "1&2&80");
    EXPECT_EQ(MyRank(Key(2)), "1&3&70");
    EXPECT_EQ(Page(1), "1&1&1&2&" + id[2] + "&4&70&" + id[0] + "&5&70");
}

TEST_P(RankServerTest, OnlyTheDeviceHoldingTheSecretWritesTheEntry) {
    const std::string a = Identity(Key(1), "Ann");
    const std::string secretA = Register(Key(1));
    const std::string secretB = Register(Key(2));
    ASSERT_EQ(SendScore(a, secretA, 10), "1&1&10");

    struct Case {
        const char* what;
        std::string identity;
        std::string secret;
    };
    // The two malformed secrets still have 32 characters, so their length cannot be what refuses
    // them: G is no hex digit, and secrets are in lower case.
    const Case cases[] = {
        {"no secret", a, ""},
        {"another key's secret", a, secretB},
        {"a secret of the wrong form", a, secretA.substr(1) + "G"},
        {"an upper-case secret", a, "ABCDEF" + secretA.substr(6)},
        {"a key never registered", Identity(Key(3), "Cy"), secretA},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendScore(c.identity, c.secret, 999), "3") << c.what;
        // The new identity keeps the 12 characters of the key and takes "WA==", Base64 for X, as
        // its name. The rename is thus well formed, and only the secret can stand in its way.
        EXPECT_EQ(Post("changeNickName", {{"gameCode", "gemfall"},
                                          {"boardName", "season2"},
                                          {"userIDPrev", c.identity},
                                          {"userIDNew", c.identity.substr(0, 12) + "WA=="},
                                          {"secret", c.secret}}),
                  "3")
            << c.what;
    }
    EXPECT_EQ(
        Post("sendscore",
             {{"gameCode", "gemfall"}, {"boardName", "season2"}, {"userID", a}, {"score", "999"}}),
        "3");
    EXPECT_EQ(MyRank(a), "1&1&10");
    EXPECT_EQ(Page(0), "1&0&0&1&" + a + "&1&10");
}

TEST_P(RankServerTest, RenamingShowsTheNewNameOnEveryBoardOfTheGame) {
    const std::string before = Identity(Key(1), "Ann");
    const std::string after = Identity(Key(1), "Annika");
    const std::string secret = Register(Key(1));
    ASSERT_EQ(SendScore(before, secret, 10, "season1"), "1&1&10");
    ASSERT_EQ(SendScore(before, secret, 20), "1&1&20");
    const auto rename = [&](const std::string& from, const std::string& to,
                            const std::string& key) {
        return Post("changeNickName", {{"gameCode", "gemfall"},
                                       {"boardName", "season2"},
                                       {"userIDPrev", from},
                                       {"userIDNew", to},
                                       {"secret", key}});
    };

    // The rename is sent for season2 alone, yet the season1 page has to show the new name too.
    EXPECT_EQ(rename(before, after, secret), "1");
    EXPECT_EQ(Page(0), "1&0&0&1&" + after + "&1&20");
    EXPECT_EQ(Page(0, "season1"), "1&0&0&1&" + after + "&1&10");
    EXPECT_EQ(MyRank(after), "1&1&20");

    // The two identities must be of one key, and the key must have an entry.
    EXPECT_EQ(rename(after, Identity(Key(2), "Bo"), secret), "0");
    // Key(3) is registered and its secret is right, so the refusal comes from its having no entry
    // on a board.
    const std::string secretC = Register(Key(3));
    EXPECT_EQ(rename(Identity(Key(3), "Cy"), Identity(Key(3), "Cyd"), secretC), "0");
    EXPECT_EQ(rename(after, Key(1), secret), "0");  // no name left
}

// Each case swaps one field of a form that is otherwise valid, secret included, so a "0" can only
// come from that field.
TEST_P(RankServerTest, EveryFieldIsCheckedBeforeTheStoreSeesIt) {
    const std::string key = Key(1);
    const std::string secret = Register(key);
    const std::string good = Identity(key, "Ann");
    const Fields valid{{"gameCode", "gemfall"},
                       {"boardName", "season2"},
                       {"userID", good},
                       {"score", "5"},
                       {"secret", secret}};
    struct Case {
        const char* what;
        const char* field;
        std::string value;
    };
    // The score range ends at 2147483647, the largest signed 32-bit value. The name of 100 letters
    // takes 136 characters in Base64, which with the key's 12 makes 148, past the maxFieldBytes of
    // 128.
    const Case cases[] = {
        {"negative score", "score", "-1"},
        {"score past the range", "score", "2147483648"},
        {"score with a sign", "score", "+5"},
        {"score with a blank", "score", " 5"},
        {"score not decimal", "score", "1e3"},
        {"empty score", "score", ""},
        {"unknown board", "boardName", "season3"},
        {"unknown game", "gameCode", "gemfal"},
        {"lower-case country", "userID", key.substr(0, 10) + "kr" + good.substr(12)},
        {"letter outside the key alphabet", "userID", "O" + good.substr(1)},
        {"identity without a name", "userID", key},
        {"name not Base64", "userID", key + "QW5u!"},
        {"name with an '&'", "userID", key + "QW&u"},
        {"name decoding to a control character", "userID", Identity(key, "A\x01")},
        {"name decoding to broken UTF-8", "userID", Identity(key, "A\xC3")},
        {"field past its length cap", "userID", Identity(key, std::string(100, 'n'))},
    };
    for (const Case& c : cases) {
        Fields fields = valid;
        // The valid value has to go first: Fields is a multimap, so the form would otherwise carry
        // the field twice, which is refused for a reason of its own.
        fields.erase(c.field);
        fields.emplace(c.field, c.value);
        EXPECT_EQ(Post("sendscore", fields), "0") << c.what;
    }
    Fields twice = valid;
    twice.emplace("score", "6");
    EXPECT_EQ(Post("sendscore", twice), "0") << "a field given twice";
    for (const char* page : {"-1", "x", "2147483648", ""}) {
        EXPECT_EQ(Post("getrankpage", {{"gameCode", "gemfall"},
                                       {"boardName", "season2"},
                                       {"userID", good},
                                       {"page", page}}),
                  "0")
            << page;
    }
    EXPECT_EQ(MyRank(good), "0") << "nothing was stored";

    // The top of the range is itself allowed. This also shows that the form used by the cases
    // above was valid apart from the swapped field.
    Fields top = valid;
    top.erase("score");
    top.emplace("score", "2147483647");
    EXPECT_EQ(Post("sendscore", top), "1&1&2147483647");
    EXPECT_EQ(Post("noSuchPath", valid), "0");
}

TEST_P(RankServerTest, AHostileNameIsKeptAsTextAndReturnedAsSent) {
    const std::string key = Key(1);
    const std::string secret = Register(key);
    // The name mixes SQL, a Lua call to Redis, a format directive, Hangul and the separators of
    // forms. It travels as Base64, so the '&' inside it cannot split a field of the answer.
    const std::string hostile =
        Identity(key, "'); DROP TABLE entries; -- \" redis.call('FLUSHALL') %s 한글 &=");
    EXPECT_EQ(SendScore(hostile, secret, 42), "1&1&42");
    EXPECT_EQ(Page(0), "1&0&0&1&" + hostile + "&1&42");
    EXPECT_EQ(MyRank(key), "1&1&42");
}

TEST_P(RankServerTest, LimitsTheRequestSizeAndTheRequestsOfAnAddress) {
    // The body has 2021 bytes, past the maxBodyBytes of 1024. This refusal is an HTTP status,
    // which Post would not pass on, hence PostRaw.
    const httplib::Result large =
        PostRaw("getcurrentseasoninfo", "gameCode=gemfall&pad=" + std::string(2000, 'x'));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 413);
    const httplib::Result small = PostRaw("getcurrentseasoninfo", "gameCode=gemfall");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->body, "1&2");

    ASSERT_EQ(StopServer(), 0);
    StartServer(5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Post("getcurrentseasoninfo", {{"gameCode", "gemfall"}}), "1&2") << i;
    }
    // Five requests have used up the limit, so the sixth gets 4. Register meets the same refusal
    // and turns it into an empty secret.
    EXPECT_EQ(Post("getcurrentseasoninfo", {{"gameCode", "gemfall"}}), "4");
    EXPECT_EQ(Register(Key(1)), "") << "refused before the store is reached";
}

// Scores sent at the same time share commits: none is lost, each player
// keeps the best sent, and the ranks answered agree with the page.
TEST_P(RankServerTest, ScoresSentAtOnceAllLandInOneOrder) {
    constexpr int kPlayers = 6;
    constexpr int kSends = 15;
    std::vector<std::string> secrets;
    for (int i = 0; i < kPlayers; ++i) {
        secrets.push_back(Register(Key(i)));
    }
    std::vector<std::thread> senders;
    std::atomic<int> accepted = 0;
    // Twelve threads, two for each of the six players: threads 0 and 6 both send for player 0.
    // Each has a client of its own, and the 180 sends stay under the default limit of 1000
    // requests.
    for (int thread = 0; thread < 2 * kPlayers; ++thread) {
        senders.emplace_back([&, thread] {
            const int player = thread % kPlayers;
            httplib::Client client("127.0.0.1", port_);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            for (int send = 0; send < kSends; ++send) {
                // Two threads per player; the best of all is 100 * player + 2 * kSends - 1.
                const int score = 100 * player + 2 * send + thread / kPlayers;
                const httplib::Result result = client.Post(
                    "/sendscore",
                    httplib::Params{{"gameCode", "gemfall"},
                                    {"boardName", "season2"},
                                    {"userID", Identity(Key(player), "P")},
                                    {"score", std::to_string(score)},
                                    {"secret", secrets[static_cast<std::size_t>(player)]}});
                // A score below the player's best is still answered with a leading 1, so every
                // send counts here.
                accepted += result && result->body.starts_with("1&") ? 1 : 0;
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    EXPECT_EQ(accepted, 2 * kPlayers * kSends);
    for (int player = 0; player < kPlayers; ++player) {
        EXPECT_EQ(MyRank(Key(player)), "1&" + std::to_string(kPlayers - player) + "&" +
                                           std::to_string(100 * player + 2 * kSends - 1));
    }
    const std::string top = Identity(Key(kPlayers - 1), "P");
    EXPECT_EQ(Page(0), "1&0&1&3&" + top + "&1&529&" + Identity(Key(4), "P") + "&2&429&" +
                           Identity(Key(3), "P") + "&3&329");
}

// Scores answered while SIGTERM arrives, and every one of them after the
// restart (of the server, and of Redis with its append-only file).
TEST_P(RankServerTest, AStopKeepsEveryAcceptedScore) {
    constexpr int kPlayers = 150;
    std::vector<std::string> secrets;
    for (int i = 0; i < kPlayers; ++i) {
        secrets.push_back(Register(Key(i)));
        ASSERT_FALSE(secrets.back().empty());
    }
    // -1 marks a score without an accepted answer, which the checks below pass over, as it may or
    // may not be stored. The sender thread writes this vector and the main thread reads it only
    // after the join, so it needs no lock.
    std::vector<int> accepted(kPlayers, -1);
    std::atomic<int> answered = 0;
    std::thread sender([&] {
        httplib::Client client("127.0.0.1", port_);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        for (int i = 0; i < kPlayers; ++i) {
            const httplib::Params fields{{"gameCode", "gemfall"},
                                         {"boardName", "season2"},
                                         {"userID", Identity(Key(i), "P")},
                                         {"score", std::to_string(1000 + i)},
                                         {"secret", secrets[static_cast<std::size_t>(i)]}};
            const httplib::Result result = client.Post("/sendscore", fields);
            // Once the server is stopping, a request can end without a response, and the remaining
            // scores are not sent.
            if (!result) {
                break;
            }
            if (result->body.starts_with("1&")) {
                accepted[static_cast<std::size_t>(i)] = 1000 + i;
            }
            ++answered;
        }
    });
    // Waits until 20 requests are answered, so that SIGTERM arrives with the sending under way and
    // there are scores to look for afterwards.
    while (answered < 20) {
        std::this_thread::yield();
    }
    // An idle keep-alive connection would hold the stop until it times out.
    client_.reset();
    server_->Signal(SIGTERM);
    sender.join();
    ASSERT_EQ(server_->Wait(), 0);
    server_.reset();
    int kept = 0;
    // The second round adds no scores and restarts from a store that was already reopened once, so
    // reopening and stopping must not lose anything either.
    for (int round = 0; round < 2; ++round) {
        if (GetParam() == StoreKind::redis) {
            ASSERT_EQ(StopRedis(), 0);
            StartRedis();
        }
        StartServer();
        for (int i = 0; i < kPlayers; ++i) {
            if (accepted[static_cast<std::size_t>(i)] >= 0) {
                const std::string rank = MyRank(Key(i));
                // The rank depends on how many higher scores got in before the stop, so only the
                // last field is compared, such as "&1007" for player 7.
                EXPECT_TRUE(
                    rank.ends_with("&" + std::to_string(accepted[static_cast<std::size_t>(i)])))
                    << i << ": " << rank;
                // Counted in the first round only, so that no score counts twice towards the 20.
                kept += round == 0 ? 1 : 0;
            }
        }
        ASSERT_EQ(StopServer(), 0);
    }
    EXPECT_GE(kept, 20);
}

TEST_P(RedisServerTest, ARestartOfRedisUnderARunningServerLosesNoRequest) {
    const std::string secret = Register(Key(1));
    ASSERT_EQ(SendScore(Identity(Key(1), "Ann"), secret, 5), "1&1&5");
    ASSERT_EQ(StopRedis(), 0);
    EXPECT_EQ(MyRank(Key(1)), "0") << "no store, no answer";
    // Redis comes back on the same redisPort_, so the running server can reach it at the address
    // it was started with, and the score of 5 is loaded from the append-only file.
    StartRedis();
    EXPECT_EQ(MyRank(Key(1)), "1&1&5");
    EXPECT_EQ(SendScore(Identity(Key(1), "Ann"), secret, 6), "1&1&6");
}

// The server names its scripts by digest; a Redis that no longer holds them
// (flushed, restarted, a replica promoted) gets their text, and every path
// answers as before.
TEST_P(RedisServerTest, EveryPathAnswersAfterRedisForgetsTheScripts) {
    const std::string ann = Identity(Key(1), "Ann");
    const std::string annie = Identity(Key(1), "Annie");
    const std::string secret = Register(Key(1));
    ASSERT_EQ(SendScore(ann, secret, 5), "1&1&5");
    ASSERT_EQ(MyRank(Key(1)), "1&1&5");
    RedisConnection redis("127.0.0.1", redisPort_);
    // The second flush comes after the server has already had to supply its scripts once, so doing
    // so must work repeatedly. The scores 10 and 11 each beat the one before, so each round's
    // answers differ from the last.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        redis.Command({"SCRIPT", "FLUSH"});
        EXPECT_EQ(SendScore(ann, secret, 10 + round), "1&1&" + std::to_string(10 + round));
        EXPECT_EQ(MyRank(Key(1)), "1&1&" + std::to_string(10 + round));
        EXPECT_EQ(Post("changeNickName", {{"gameCode", "gemfall"},
                                          {"boardName", "season2"},
                                          {"userIDPrev", ann},
                                          {"userIDNew", annie},
                                          {"secret", secret}}),
                  "1");
        EXPECT_EQ(Page(0), "1&0&0&1&" + annie + "&1&" + std::to_string(10 + round));
    }
}

// The scale path: servers keep nothing of their own, so any of them answers
// for what another wrote.
TEST_P(RedisServerTest, ServersOnOneRedisShareTheBoards) {
    const int otherPort = FindFreePort();
    ChildProcess other(
        {GEMFALL_SERVER_EXECUTABLE, "--port", std::to_string(otherPort), "--config",
         (folder_ / "config.json").string(), "--redis", "127.0.0.1:" + std::to_string(redisPort_)},
        folder_ / "other.log");
    ASSERT_TRUE(WaitForPort(otherPort));
    // This client is not set to keep its connection alive, so it leaves no idle one to hold up the
    // stop at the end.
    httplib::Client otherClient("127.0.0.1", otherPort);
    otherClient.set_tcp_nodelay(true);
    const auto otherPost = [&](const std::string& path, const httplib::Params& fields) {
        const httplib::Result result = otherClient.Post("/" + path, fields);
        return result ? result->body : "transport failure";
    };

    // The key is registered at the first server, so the other one answers 2 for it, yet accepts
    // the secret that the first gave out.
    const std::string secret = Register(Key(1));
    EXPECT_EQ(otherPost("checkUserKey", {{"gameCode", "gemfall"}, {"userKey", Key(1)}}), "2");
    EXPECT_EQ(otherPost("sendscore", {{"gameCode", "gemfall"},
                                      {"boardName", "season2"},
                                      {"userID", Identity(Key(1), "Ann")},
                                      {"score", "12"},
                                      {"secret", secret}}),
              "1&1&12");
    EXPECT_EQ(MyRank(Key(1)), "1&1&12");
    EXPECT_EQ(Post("changeNickName", {{"gameCode", "gemfall"},
                                      {"boardName", "season2"},
                                      {"userIDPrev", Identity(Key(1), "Ann")},
                                      {"userIDNew", Identity(Key(1), "Annie")},
                                      {"secret", secret}}),
              "1");
    EXPECT_EQ(otherPost("getrankpage", {{"gameCode", "gemfall"},
                                        {"boardName", "season2"},
                                        {"userID", Identity(Key(1), "Annie")},
                                        {"page", "0"}}),
              "1&0&0&1&" + Identity(Key(1), "Annie") + "&1&12");
    other.Signal(SIGTERM);
    EXPECT_EQ(other.Wait(), 0);
}

TEST_P(RankServerTest, SeedBoardAddsMadeUpPlayersToTheCurrentBoardAndExits) {
    ASSERT_EQ(StopServer(), 0);
    ASSERT_EQ(RunServer({"--seed-board", "50"}), 0);
    StartServer();
    const std::string page = Page(0);
    // 50 entries at three a page fill 17 pages, counted from 0, so the last page is number 16.
    EXPECT_TRUE(page.starts_with("1&0&16&3&")) << page;
    EXPECT_EQ(Page(0, "season1"), "1&0&0&0");
}

TEST_P(RankServerTest, ASecondServerCannotTakeThePort) {
    // server_ still holds port_, so the second process has to give up with exit code 1, and the
    // first has to go on answering.
    EXPECT_EQ(RunServer({"--port", std::to_string(port_)}), 1);
    EXPECT_EQ(Post("getcurrentseasoninfo", {{"gameCode", "gemfall"}}), "1&2");
}

INSTANTIATE_TEST_SUITE_P(Stores, RankServerTest,
                         ::testing::Values(StoreKind::sqlite, StoreKind::redis), StoreName);
// These cases stop Redis, flush its scripts or share it between servers, so they have no SQLite
// counterpart.
INSTANTIATE_TEST_SUITE_P(Stores, RedisServerTest, ::testing::Values(StoreKind::redis), StoreName);

}  // namespace

}  // namespace gemfall::server::test
