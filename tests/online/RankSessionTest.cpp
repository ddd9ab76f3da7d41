/*
 * Runs the player's ranking session from profile to board and back. A RankSession sits on the same
 * game object as its RankDataManager, whose requests reach a LoopbackServer that forwards them to
 * a real server process. The tests step frames until a request has been seen or the profile has
 * changed, then compare the two sides. Stopping the loopback server plays the part of being
 * offline, while the process behind it keeps running with its board.
 */
#include "online/RankSession.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "LoopbackServer.h"
#include "core/UIMessageProcess.h"
#include "online/RankFixture.h"
#include "online/RankServerProcess.h"
#include "platform/core/DeviceLocale.h"
#include "profile/ProfileFixture.h"

namespace gemfall::test {
namespace {

// Sets the locale's variables while it lives.
class LocaleScope {
public:
    // Both old values are saved before either variable is changed. A null argument unsets the
    // variable, which differs from setting it to an empty string.
    LocaleScope(const char* lcAll, const char* lang) {
        for (const char* name : {"LC_ALL", "LANG"}) {
            const char* value = std::getenv(name);
            // The value is copied into a string because setenv may invalidate what getenv
            // returned; nullopt records that the variable was not set.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        Set("LC_ALL", lcAll);
        Set("LANG", lang);
    }
    ~LocaleScope() {
        for (const auto& [name, value] : saved_) {
            Set(name, value ? value->c_str() : nullptr);
        }
    }

private:
    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The player's session on a real profile (an encrypted store in a folder of
// its own) against the real ranking server.
class RankSessionTest : public ProfileTest {
protected:
    // The settings are shared by the whole process, so the destructor puts empty ones back for the
    // tests that follow.
    RankSessionTest() { UseTestRankSettings(); }
    ~RankSessionTest() override { RankSettings::Use({}); }

    RankSession& MakeSession() {
        RankDataManager& client = MakeRankDataManager(server.url());
        return client.gameObject().AddComponent<RankSession>();
    }

    template <class Done>
    void StepUntil(Done done) {
        RunUntil(engine(), done);
    }

    // The requests the server read on `path`.
    int Requests(const std::string& path) const {
        int count = 0;
        for (const HttpExchange& exchange : server.requests()) {
            count += exchange.path == path ? 1 : 0;
        }
        return count;
    }

    // Declared before the loopback server, whose handler calls into it: members are destroyed in
    // reverse order, so the handler's server goes first.
    RankServerProcess board;
    LoopbackServer server{[this](const HttpExchange& exchange) { return board.Forward(exchange); }};
};

TEST_F(RankSessionTest, TheCountryOfAKeyComesFromTheLocale) {
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* country;
    };
    // LC_ALL wins over LANG, an encoding or "@" suffix is cut off, and lower case is raised:
    // "en_us@euro" gives "US". "C", "POSIX", no locale and the three letters of "pt_BRA" give no
    // country.
    const Case cases[] = {
        {nullptr, "ko_KR.UTF-8", "KR"},
        {nullptr, "en_us@euro", "US"},
        {"de_AT.UTF-8", "ko_KR.UTF-8", "AT"},
        {nullptr, "C.UTF-8", ""},
        {nullptr, "POSIX", ""},
        {nullptr, nullptr, ""},
        {nullptr, "pt_BRA", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lang ? c.lang : "-"));
        const LocaleScope locale(c.lcAll, c.lang);
        EXPECT_EQ(DeviceLocale::Country(), c.country);
        const std::string key = RankSession::MakeUserKey();
        ASSERT_EQ(key.size(), 12u);
        // Ten characters come first, then the country, so "ko_KR.UTF-8" makes a key ending in
        // "KR"; without a country the ending is "ZZ".
        EXPECT_EQ(key.substr(10), *c.country != '\0' ? c.country : "ZZ");
    }
}

TEST_F(RankSessionTest, AFirstStartMakesTheKeyKeepsTheSecretEncryptedAndSendsTheSeasonScore) {
    const LocaleScope locale(nullptr, "ko_KR.UTF-8");
    UserDataManager& profile = Start();
    ASSERT_TRUE(profile.GetUserKey().empty());
    LogCapture log;
    RankSession& session = MakeSession();
    session.Begin();
    // The stage played while the secret is asked for.
    profile.AddSeasonExp(120);
    // No frame has run since Begin, so the key is made at once, without waiting for the server.
    ASSERT_EQ(profile.GetUserKey().size(), 12u);
    EXPECT_EQ(profile.GetCountryCode(), "KR");
    // Until the answer is in, too: the request goes through to the server.
    StepUntil([&] {
        // The request being read is not enough: the rank becomes non-zero only when the client has
        // its answer.
        return Requests("/sendscore") == 1 && RankDataManager::instance()->GetMyRank() != 0;
    });

    const std::string secret = profile.GetRankSecret();
    EXPECT_TRUE(RankSession::IsSecret(secret)) << secret.size();
    // The score is the last request so far, and it carries the secret that the profile now holds.
    EXPECT_EQ(server.requests().back().form.at("secret"), secret);
    EXPECT_EQ(server.requests().back().form.at("score"), "120");
    EXPECT_EQ(RankDataManager::instance()->GetMyRank(), 1);
    EXPECT_EQ(profile.GetRankNickName(), "Player");
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // Kept in the profile's encrypted record, not in the clear.
    EXPECT_EQ(Prefs::GetString(UserDataManager::kGameDataKey).find(secret), std::string::npos);
    EXPECT_EQ(Restart().GetRankSecret(), secret);

    // The next start asks no secret again; a new season starts from 0.
    RankSettings settings = RankSettings::Current();
    // Going from season 2 to 3 is what makes Begin drop the 120 points to 0.
    settings.season = 3;
    RankSettings::Use(settings);
    session.Begin();
    // A request that must not come cannot be waited for, so a fixed number of frames is run before
    // counting.
    Step(5);
    EXPECT_EQ(Requests("/checkUserKey"), 1);
    EXPECT_EQ(profile.GetSeasonExp(), 0);
}

TEST_F(RankSessionTest, AKeyTakenByAnotherDeviceIsReplacedOnce) {
    UserDataManager& profile = Start();
    profile.SetUserKey("ABCDEFGHJKKR");
    RankDataManager& client = MakeRankDataManager(server.url());
    int taken = -1;
    // Registers the key straight through the client. The profile never gets this secret, so to the
    // session the key looks like another device's.
    client.RequestCheckUserKey("ABCDEFGHJKKR", [&taken](int code, auto) { taken = code; });
    StepUntil([&] { return taken >= 0; });
    ASSERT_EQ(taken, 1);

    client.gameObject().AddComponent<RankSession>().Begin();
    StepUntil([&] { return !profile.GetRankSecret().empty(); });
    EXPECT_NE(profile.GetUserKey(), "ABCDEFGHJKKR");
    // The direct request above, the session's try with the taken key, and its try with the
    // replacement.
    EXPECT_EQ(Requests("/checkUserKey"), 3);
}

TEST_F(RankSessionTest, ARenameMovesTheEntryAndOneTheServerMissedGoesAtTheNextStart) {
    UserDataManager& profile = Start();
    RankSession& session = MakeSession();
    session.Begin();
    profile.AddSeasonExp(300);
    StepUntil([&] {
        return Requests("/sendscore") == 1 && RankDataManager::instance()->GetMyRank() != 0;
    });
    const std::string key = profile.GetUserKey();

    profile.SetNickName("Nova");
    UIMessageProcess::instance()->ProcessMessage({UIMessageDefine::ChangeNickName});
    StepUntil([&] { return profile.GetRankNickName() == "Nova" && Requests("/getmyrank") == 1; });
    // The rank is asked for after the rename, so the rename is the last request but one.
    const HttpExchange rename = server.requests()[server.requests().size() - 2];
    EXPECT_EQ(rename.path, "/changeNickName");
    // Only the name part of the identity changes; the key in front is the same in both.
    EXPECT_EQ(rename.form.at("userIDPrev"), RankTest::Identity("Player", key));
    EXPECT_EQ(rename.form.at("userIDNew"), RankTest::Identity("Nova", key));

    // Renamed while the server is away: the board keeps the old name until
    // the server is back at a later start.
    server.Stop();
    profile.SetNickName("Orion");
    UIMessageProcess::instance()->ProcessMessage({UIMessageDefine::ChangeNickName});
    LogCapture log;
    StepUntil([&] { return log.Contains("it is sent again at the next start"); });
    // The rank nickname is the name the board is known to have. It stays behind the player's own
    // nickname until the server has taken the change.
    EXPECT_EQ(Restart().GetRankNickName(), "Nova");
    server.Start();
    session.Begin();
    StepUntil([&] { return profile.GetRankNickName() == "Orion"; });

    // A failed ASSERT inside the callback leaves only the callback. The rank then stays -1 and the
    // wait below fails after its five seconds.
    int rank = -1;
    RankDataManager::instance()->RequestGetRankList(
        profile.GetFullUserKey(), 0, [&rank](const VantorRankInfo* page) {
            ASSERT_NE(page, nullptr);
            // One entry, not two: the renames moved the player's entry and left no old name
            // behind.
            ASSERT_EQ(page->rankUserList.size(), 1u);
            EXPECT_EQ(page->rankUserList[0].UserName, "Orion");
            rank = page->rankUserList[0].Rank;
        });
    StepUntil([&] { return rank >= 0; });
    EXPECT_EQ(rank, 1);
}

TEST_F(RankSessionTest, OfflineTheSeasonScoreWaitsInTheProfile) {
    // Stopped before the session begins, so this profile has never been given a secret.
    server.Stop();
    UserDataManager& profile = Start();
    RankSession& session = MakeSession();
    LogCapture log;
    session.Begin();
    profile.AddSeasonExp(80);
    StepUntil([&] { return log.Contains("could not be registered"); });
    // Sending it asks for the secret again, in vain.
    session.SendSeasonScore();
    StepUntil([&] { return engine().http().inFlight() == 0; });
    EXPECT_TRUE(profile.GetRankSecret().empty());
    EXPECT_EQ(Restart().GetSeasonExp(), 80);

    server.Start();
    session.Begin();
    // No new points are added here: Begin alone has to fetch the secret and send the 80 kept in
    // the profile.
    StepUntil([&] { return Requests("/sendscore") == 1; });
    EXPECT_EQ(server.requests().back().form.at("score"), "80");
}

}  // namespace
}  // namespace gemfall::test
