#pragma once

#include <map>
#include <string>
#include <vector>

#include "LoopbackServer.h"

namespace gemfall::test {

// The ranking server's side of the protocol, kept in memory: the game
// "gemfall" with the boards "season1" and "season2" of season 2, pages of
// `pageSize` entries, device secrets issued on a key's first contact. A
// handler of LoopbackServer; the ranking client's round trips run against
// it as they would against the real server.
class ContractBoard {
public:
    explicit ContractBoard(int pageSize = 20) : pageSize_(pageSize) {}

    HttpReply operator()(const HttpExchange& exchange);

private:
    struct Entry {
        std::string identity;
        int score = 0;
        // When the score was first reached: earlier ranks first on a tie.
        long long reached = 0;
    };

    std::string CheckUserKey(const std::map<std::string, std::string>& form);
    std::string SendScore(const std::map<std::string, std::string>& form);
    std::string GetMyRank(const std::map<std::string, std::string>& form) const;
    std::string GetRankPage(const std::map<std::string, std::string>& form) const;
    std::string ChangeNickName(const std::map<std::string, std::string>& form);
    bool Allowed(const std::map<std::string, std::string>& form, const std::string& key) const;
    // The board's keys in rank order.
    std::vector<std::string> Ranked(const std::string& board) const;

    int pageSize_;
    long long clock_ = 0;
    std::map<std::string, std::string> secrets_;
    std::map<std::string, std::map<std::string, Entry>> boards_{{"season1", {}}, {"season2", {}}};
};

}  // namespace gemfall::test
