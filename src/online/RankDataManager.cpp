/*
 * Talks to the ranking server and keeps what it last said of the player's rank and the page of the
 * list. Each Request method starts a routine that posts a form, waits frame by frame for the
 * transfer, reads the body through RankAnswer and then calls the caller's callback. Most routines
 * repeat a failed transfer once by starting themselves again with a higher attempt number. Answers
 * about the current board's rank and list also carry the board's generation, and one that is out
 * of date is dropped. The results stay in shared members, with a flag that says the list should be
 * fetched again.
 */
#include "online/RankDataManager.h"

#include "online/RankAnswer.h"
#include "online/RankSettings.h"
#include "platform/core/Log.h"

namespace gemfall {

namespace {

// Attempts count from 1, so a failed transfer is repeated once.
constexpr int kLastAttempt = 2;

// Waits, a frame at a time, until the transfer ended.
RoutineWaitAwaiter Finished(const HttpRequest& request) {
    // The wait holds only a reference, so the request must live until it ends; the routines keep
    // theirs in a local across the co_await.
    return WaitUntil([&request] { return request.isDone(); });
}

std::string Decimal(int value) {
    return std::to_string(value);
}

}  // namespace

// Copies the configuration only. Ranks, the kept page and running requests stay with the original.
std::unique_ptr<Component> RankDataManager::Clone() const {
    auto copy = std::make_unique<RankDataManager>();
    copy->GameCode = GameCode;
    copy->BoardNamePrev = BoardNamePrev;
    copy->BoardName = BoardName;
    copy->serverType = serverType;
    copy->rankRefreshMinTime = rankRefreshMinTime;
    copy->RankingMaxPage = RankingMaxPage;
    copy->ServerAddress = ServerAddress;
    copy->httpOptions = httpOptions;
    return copy;
}

void RankDataManager::Awake() {
    SceneSingleton<RankDataManager>::Awake();
    // The base's Awake may have destroyed this instance, which then needs no settings.
    if (IsDestroyed()) {
        return;
    }
    // The server is fixed when the manager is made: the build's settings,
    // or the command line's address over them.
    const RankSettings& settings = RankSettings::Current();
    // The game code decides for all four: a manager that already has one keeps its own board names
    // and server type too.
    if (GameCode.empty()) {
        GameCode = settings.gameCode;
        BoardName = settings.boardName;
        BoardNamePrev = settings.boardNamePrev;
        serverType = settings.serverType;
    }
    // Comes after the block above, because the address is chosen by `serverType`. One already set
    // is kept.
    if (ServerAddress.empty()) {
        ServerAddress = settings.Address(serverType);
    }
}

std::unique_ptr<HttpRequest> RankDataManager::Send(std::string_view path,
                                                   const HttpForm& form) const {
    // The path is appended as it is, without a separator, so the address has to end with one.
    return HttpRequest::Post(ServerAddress + std::string(path), form, httpOptions);
}

bool RankDataManager::TransportFailed(const HttpRequest& request) {
    // The answer's status code plays no part here: a refusal by the server is not a transport
    // failure, and so is not repeated.
    if (!request.networkError()) {
        return false;
    }
    Log::Warning("Rank Error ", request.error());
    return true;
}

void RankDataManager::Malformed(std::string_view routine, std::string_view why) {
    Log::Error(routine, " Error: ", why);
}

void RankDataManager::Store(int rank, int score) {
    // The old rank moves to `myRankPrev` first. Ranks 8 and then 5 leave 8 there; a second answer
    // of 5 makes both 5.
    myRankPrev = myRank;
    myRank = rank;
    myScore = score;
}

void RankDataManager::DropPage() {
    // This destroys the page, so a pointer handed to an earlier callback must not be used
    // afterwards.
    rankList.reset();
}

void RankDataManager::RequestCheckUserKey(std::string userKey, CheckResult sendResult) {
    // The routine outlives this call, so it takes its arguments by value and they are moved into
    // it.
    StartRoutine(RequestCheckUserKeyWWW(std::move(userKey), std::move(sendResult)));
}

void RankDataManager::RequestSendScore(std::string userID, int score, std::string secret,
                                       SendResult sendResult) {
    // Without a user key and a name, no entry could be made or found.
    if (userID.size() < kMinIdentityLength) {
        Log::Warning("Rank: no score is sent without a whole identity");
        // Answered inside this call, before it returns, with the same 0 that a failed sending
        // gives.
        if (sendResult) {
            sendResult(0);
        }
        return;
    }
    StartRoutine(
        RequestSendScoreWWW(std::move(userID), score, std::move(secret), std::move(sendResult), 1));
}

void RankDataManager::RequestGetMyRank(std::string userID, SendResult sendResult) {
    // The generation is taken now, at the request, so that a change of board while it is under way
    // can be told when the answer comes.
    StartRoutine(
        RequestGetMyRankWWW(std::move(userID), std::move(sendResult), boardGeneration_, 1));
}

void RankDataManager::RequestGetRankList(std::string userID, int page, PageResult sendResult) {
    StartRoutine(
        RequestGetRankListWWW(std::move(userID), page, std::move(sendResult), boardGeneration_, 1));
}

void RankDataManager::RequestChangeNickName(std::string userIDPrev, std::string userIDNew,
                                            std::string secret, SendResult sendResult) {
    StartRoutine(RequestChangeNickNameWWW(std::move(userIDPrev), std::move(userIDNew),
                                          std::move(secret), std::move(sendResult), 1));
}

void RankDataManager::RequestGetPrevSeason(std::string userID, SeasonResult sendResult) {
    StartRoutine(RequestGetPrevSeasonWWW(std::move(userID), std::move(sendResult), 1));
}

void RankDataManager::RequestGetSeasonInfo(SendResult sendResult) {
    StartRoutine(RequestGetSeasonInfoWWW(std::move(sendResult)));
}

// Makes a single attempt. The callback gets 1 with the value, another status as the server gave it
// without a value, or 0 when nothing usable came; a status of 0 looks the same as a failure.
Routine RankDataManager::RequestCheckUserKeyWWW(std::string userKey, CheckResult sendResult) {
    const auto request = Send("checkUserKey", {{"gameCode", GameCode}, {"userKey", userKey}});
    co_await Finished(*request);
    const auto answer = [&](int code, std::optional<std::string> value) {
        if (sendResult) {
            sendResult(code, std::move(value));
        }
    };
    if (TransportFailed(*request)) {
        answer(0, std::nullopt);
        co_return;
    }
    const RankAnswer read(request->text());
    const std::optional<int> status = read.Status();
    if (read.empty()) {
        answer(0, std::nullopt);
    } else if (!status) {
        Malformed("RequestCheckUserKeyWWW", "the status does not read");
        answer(0, std::nullopt);
    } else if (*status != 1) {
        answer(*status, std::nullopt);
    } else if (read.size() != 2 || read.Field(1).empty()) {
        // The answer holds the secret: its text is never logged.
        Malformed("RequestCheckUserKeyWWW", "a value was expected");
        answer(0, std::nullopt);
    } else {
        // Copied into a string, because the field is only a view into the body.
        answer(1, std::string(read.Field(1)));
    }
}

// Sends a score and stores the rank and score that come back. The callback gets 1 only when both
// were read and stored, otherwise 0.
Routine RankDataManager::RequestSendScoreWWW(std::string userID, int score, std::string secret,
                                             SendResult sendResult, int attempt) {
    const auto request = Send("sendscore", {{"gameCode", GameCode},
                                            {"boardName", BoardName},
                                            {"userID", userID},
                                            {"score", Decimal(score)},
                                            {"secret", secret}});
    co_await Finished(*request);
    if (TransportFailed(*request)) {
        // The callback moves on with the retry, so the caller hears once, from the last attempt.
        // After that attempt's failure control falls through to the common answer below.
        if (attempt < kLastAttempt) {
            StartRoutine(RequestSendScoreWWW(std::move(userID), score, std::move(secret),
                                             std::move(sendResult), attempt + 1));
            co_return;
        }
    }
    int result = 0;
    const RankAnswer read(request->text());
    int rank = 0;
    int best = 0;
    std::string why;
    // The network error is asked again because a failed last attempt also gets here; it leaves
    // `result` at 0.
    if (!request->networkError() && !read.empty()) {
        const std::optional<int> status = read.Status();
        if (!status) {
            Malformed("RequestSendScoreWWW", "the status does not read");
        } else if (*status == 1 && !read.ReadRankAndScore(rank, best, why)) {
            Malformed("RequestSendScoreWWW", why);
        } else if (*status == 1) {
            Store(rank, best);
            // The player's place may have changed, so the list kept is marked as out of date.
            refreshRankListFlag = true;
            result = 1;
        } else if (*status != 0) {
            // A status of 0 ends as a plain 0 without a log line; other refusals are named.
            Log::Warning("Rank: the score was refused (", *status, ")");
        }
    }
    if (sendResult) {
        sendResult(result);
    }
}

// Asks for the player's rank on the current board and answers with it, or with 0 when none was
// read.
Routine RankDataManager::RequestGetMyRankWWW(std::string userID, SendResult sendResult,
                                             std::uint32_t generation, int attempt) {
    const auto request =
        Send("getmyrank", {{"gameCode", GameCode}, {"boardName", BoardName}, {"userID", userID}});
    co_await Finished(*request);
    // Checked before the retry and before anything is stored: an old board's answer must not
    // overwrite the new one's rank. The callback is not called in this case.
    if (Superseded(generation)) {
        co_return;
    }
    // TransportFailed stands first so that it logs on the last attempt as well.
    if (TransportFailed(*request) && attempt < kLastAttempt) {
        // The generation is handed on and not taken anew, so the retry still counts as part of the
        // first request.
        StartRoutine(
            RequestGetMyRankWWW(std::move(userID), std::move(sendResult), generation, attempt + 1));
        co_return;
    }
    int result = 0;
    const RankAnswer read(request->text());
    int rank = 0;
    int score = 0;
    std::string why;
    if (!request->networkError() && !read.empty()) {
        const std::optional<int> status = read.Status();
        if (!status) {
            Malformed("RequestGetMyRankWWW", "the status does not read");
        } else if (*status == 1 && !read.ReadRankAndScore(rank, score, why)) {
            Malformed("RequestGetMyRankWWW", why);
        } else if (*status == 1) {
            Store(rank, score);
            refreshRankListFlag = true;
            result = rank;
        } else if (*status != 0) {
            Log::Warning("Rank: the rank was refused (", *status, ")");
        }
    }
    if (sendResult) {
        sendResult(result);
    }
}

Routine RankDataManager::RequestGetRankListWWW(std::string userID, int page, PageResult sendResult,
                                               std::uint32_t generation, int attempt) {
    // Cleared before the sending, not at the answer: a score stored while the page is under way
    // can raise the flag again. A retry clears both once more.
    refreshRankListFlag = false;
    refreshRankListTime = 0.0f;
    const auto request = Send("getrankpage", {{"gameCode", GameCode},
                                              {"boardName", BoardName},
                                              {"userID", userID},
                                              {"page", Decimal(page)}});
    co_await Finished(*request);
    if (Superseded(generation)) {
        co_return;
    }
    const auto answer = [&](const VantorRankInfo* received) {
        if (sendResult) {
            sendResult(received);
        }
    };
    if (TransportFailed(*request)) {
        if (attempt < kLastAttempt) {
            StartRoutine(RequestGetRankListWWW(std::move(userID), page, std::move(sendResult),
                                               generation, attempt + 1));
            co_return;
        }
        // After the second failure the page is given up, unlike after an empty or malformed
        // answer, which leaves it in place.
        DropPage();
        answer(nullptr);
        co_return;
    }
    const RankAnswer read(request->text());
    if (read.empty()) {
        // Nothing came: the page kept is still the last one received.
        answer(nullptr);
        co_return;
    }
    const std::optional<int> status = read.Status();
    if (!status) {
        Malformed("RequestGetRankListWWW", "the status does not read");
        answer(nullptr);
        co_return;
    }
    if (*status != 1) {
        // A status that reads but is not 1 is the server's own refusal, so the old page no longer
        // stands.
        DropPage();
        answer(nullptr);
        co_return;
    }
    // Read whole first: a bad answer leaves the page kept as it was.
    VantorRankInfo received;
    std::string why;
    if (!read.ReadPage(received, why)) {
        Malformed("RequestGetRankListWWW", why);
        answer(nullptr);
        co_return;
    }
    // An existing page object is filled again in place, so pointers from earlier callbacks stay
    // valid and show the new content.
    if (!rankList) {
        rankList = std::make_unique<VantorRankInfo>();
    }
    *rankList = std::move(received);
    // The callback gets the manager's own page, not a copy; it lasts until a DropPage and changes
    // with the next page received.
    answer(rankList.get());
}

// Changes the identity a player is listed under. Nothing is stored here, and the flag stays as it
// is.
Routine RankDataManager::RequestChangeNickNameWWW(std::string userIDPrev, std::string userIDNew,
                                                  std::string secret, SendResult sendResult,
                                                  int attempt) {
    const auto request = Send("changeNickName", {{"gameCode", GameCode},
                                                 {"boardName", BoardName},
                                                 {"userIDPrev", userIDPrev},
                                                 {"userIDNew", userIDNew},
                                                 {"secret", secret}});
    co_await Finished(*request);
    if (TransportFailed(*request) && attempt < kLastAttempt) {
        StartRoutine(RequestChangeNickNameWWW(std::move(userIDPrev), std::move(userIDNew),
                                              std::move(secret), std::move(sendResult),
                                              attempt + 1));
        co_return;
    }
    int result = 0;
    const RankAnswer read(request->text());
    if (!request->networkError() && !read.empty()) {
        if (const std::optional<int> status = read.Status()) {
            // The server's status goes to the callback unchanged, so the caller can tell refusals
            // apart; 0 also stands for no readable answer.
            result = *status;
        } else {
            Malformed("RequestChangeNickNameWWW", "the status does not read");
        }
    }
    if (sendResult) {
        sendResult(result);
    }
}

Routine RankDataManager::RequestGetPrevSeasonWWW(std::string userID, SeasonResult sendResult,
                                                 int attempt) {
    // The same question as for the current rank, put to the previous season's board.
    const auto request = Send(
        "getmyrank", {{"gameCode", GameCode}, {"boardName", BoardNamePrev}, {"userID", userID}});
    co_await Finished(*request);
    if (TransportFailed(*request) && attempt < kLastAttempt) {
        StartRoutine(
            RequestGetPrevSeasonWWW(std::move(userID), std::move(sendResult), attempt + 1));
        co_return;
    }
    int rank = 0;
    int score = 0;
    const RankAnswer read(request->text());
    if (!request->networkError() && !read.empty()) {
        const std::optional<int> status = read.Status();
        std::string why;
        if (!status) {
            Malformed("RequestGetPrevSeasonWWW", "the status does not read");
        } else if (*status == 1 && !read.ReadRankAndScore(rank, score, why)) {
            Malformed("RequestGetPrevSeasonWWW", why);
        } else if (*status == 1) {
            // The result goes only to the callback. Store is not called, since it would put last
            // season's rank in place of the current one.
            refreshRankListFlag = true;
        }
    }
    if (sendResult) {
        // Both are 0 unless the whole answer read, as ReadRankAndScore writes neither when one of
        // them is bad.
        sendResult(rank, score);
    }
}

// Asks for the current season's number in a single attempt; the callback gets 0 when there is
// none.
Routine RankDataManager::RequestGetSeasonInfoWWW(SendResult sendResult) {
    const auto request = Send("getcurrentseasoninfo", {{"gameCode", GameCode}});
    co_await Finished(*request);
    int result = 0;
    const RankAnswer read(request->text());
    if (!TransportFailed(*request) && !read.empty()) {
        const std::optional<int> status = read.Status();
        const std::optional<int> season = read.Int(1);
        // The season must be there only with status 1. Another status with or without further
        // fields is not malformed and simply leaves 0, while "1" alone or "1&x" is reported.
        if (!status || (*status == 1 && (read.size() != 2 || !season))) {
            Malformed("RequestGetSeasonInfoWWW", "a status and a season were expected");
        } else if (*status == 1) {
            refreshRankListFlag = true;
            result = *season;
        }
    }
    if (sendResult) {
        sendResult(result);
    }
}

}  // namespace gemfall
