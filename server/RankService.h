#pragma once

#include <map>
#include <string>

#include "RankStore.h"
#include "ServerConfig.h"

namespace gemfall::server {

// The ranking protocol without the transport: a path and its form fields in,
// the one-line answer out. Every field is checked here before the store
// sees it.
class RankService {
public:
    using Fields = std::multimap<std::string, std::string>;

    // Status codes of the answers.
    static constexpr char kFailed = '0';
    static constexpr char kSuccess = '1';
    static constexpr char kAlreadyRegistered = '2';
    static constexpr char kRefused = '3';
    static constexpr char kTooManyRequests = '4';

    RankService(const ServerConfig& config, RankStore& store) : config_(config), store_(store) {}

    bool IsPath(const std::string& path) const;
    // Store failures are logged and answered as "0".
    std::string Answer(const std::string& path, const Fields& fields);

private:
    std::string CheckUserKey(const Fields& fields);
    std::string SendScore(const Fields& fields);
    std::string GetMyRank(const Fields& fields);
    std::string GetRankPage(const Fields& fields);
    std::string ChangeNickName(const Fields& fields);
    std::string GetCurrentSeasonInfo(const Fields& fields);

    // The game and board named by the fields, or none if either is unknown.
    const GameConfig* FindGame(const Fields& fields) const;
    bool FindBoard(const Fields& fields) const;
    // False when the secret is missing, malformed or not the key's.
    bool IsSecretOf(const std::string& game, const std::string& userKey, const Fields& fields);

    const ServerConfig& config_;
    RankStore& store_;
};

}  // namespace gemfall::server
