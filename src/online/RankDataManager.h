#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/SceneSingleton.h"
#include "online/RankRecords.h"
#include "platform/net/HttpRequest.h"

namespace gemfall {

class RankAnswer;

// Talks to the ranking server: every request is a POST of a form to
// `ServerAddress` + its path, answered by one line of "&"-separated fields.
// Each request runs as a routine on this component and returns at once; its
// callback (which may be absent) is called exactly once, with 0, none or
// (0, 0) for every failure (a transport failure after its retry, an empty or
// malformed answer, a status but success), except when the request's
// generation was superseded (NewBoardGeneration) or the component went
// first. Failures are a log line; nothing here ever waits on the network.
class RankDataManager final : public SceneSingleton<RankDataManager> {
public:
    using SendResult = std::function<void(int)>;
    using CheckResult = std::function<void(int code, std::optional<std::string> value)>;
    using PageResult = std::function<void(const VantorRankInfo* page)>;
    using SeasonResult = std::function<void(int rank, int score)>;

    // An identity holds the 12-character user key and at least two
    // characters of name.
    static constexpr std::size_t kMinIdentityLength = 14;

    std::unique_ptr<Component> Clone() const override;

    std::string GameCode;
    std::string BoardNamePrev;
    std::string BoardName;
    RankServerType serverType = RankServerType::Server_Test;
    float rankRefreshMinTime = 30.0f;
    int RankingMaxPage = 10;
    // Scheme, host and port, ending in "/"; from the build settings when the
    // component is made.
    std::string ServerAddress;
    int myRankPrev = 0;
    int myRank = 0;
    int myScore = 0;
    // The last page received; none before one came, or once it was dropped.
    std::unique_ptr<VantorRankInfo> rankList;
    bool refreshRankListFlag = true;
    float refreshRankListTime = 0.0f;
    // Time-outs and the answer's size limit of every request.
    HttpOptions httpOptions;

    int GetMyRankPrev() const { return myRankPrev; }
    int GetMyRank() const { return myRank; }
    int GetMyScore() const { return myScore; }

    void RequestCheckUserKey(std::string userKey, CheckResult sendResult = {});
    // `secret` is the device's secret for the identity's user key.
    void RequestSendScore(std::string userID, int score, std::string secret,
                          SendResult sendResult = {});
    void RequestGetMyRank(std::string userID, SendResult sendResult = {});
    void RequestGetRankList(std::string userID, int page, PageResult sendResult = {});
    void RequestChangeNickName(std::string userIDPrev, std::string userIDNew, std::string secret,
                               SendResult sendResult = {});
    void RequestGetPrevSeason(std::string userID, SeasonResult sendResult = {});
    void RequestGetSeasonInfo(SendResult sendResult = {});

    // The board's own requests (its rank and its pages) carry the generation
    // current when they are sent. A screen that closes and opens again calls
    // this, and the answers still under way for the old one are dropped:
    // no callback, nothing stored.
    void NewBoardGeneration() { ++boardGeneration_; }
    std::uint32_t boardGeneration() const { return boardGeneration_; }

protected:
    void Awake() override;

private:
    Routine RequestCheckUserKeyWWW(std::string userKey, CheckResult sendResult);
    Routine RequestSendScoreWWW(std::string userID, int score, std::string secret,
                                SendResult sendResult, int attempt);
    Routine RequestGetMyRankWWW(std::string userID, SendResult sendResult, std::uint32_t generation,
                                int attempt);
    Routine RequestGetRankListWWW(std::string userID, int page, PageResult sendResult,
                                  std::uint32_t generation, int attempt);
    Routine RequestChangeNickNameWWW(std::string userIDPrev, std::string userIDNew,
                                     std::string secret, SendResult sendResult, int attempt);
    Routine RequestGetPrevSeasonWWW(std::string userID, SeasonResult sendResult, int attempt);
    Routine RequestGetSeasonInfoWWW(SendResult sendResult);

    std::unique_ptr<HttpRequest> Send(std::string_view path, const HttpForm& form) const;
    // Logs a transport failure: true when the request failed so.
    static bool TransportFailed(const HttpRequest& request);
    // Logs a malformed answer as the routine's error.
    static void Malformed(std::string_view routine, std::string_view why);
    void Store(int rank, int score);
    void DropPage();
    bool Superseded(std::uint32_t generation) const { return generation != boardGeneration_; }

    std::uint32_t boardGeneration_ = 0;
};

}  // namespace gemfall
