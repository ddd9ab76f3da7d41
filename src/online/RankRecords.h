#pragma once

#include <string>
#include <vector>

namespace gemfall {

// Which ranking server the game talks to.
enum class RankServerType { Server_Test = 0, Server_Main = 1 };

// One entry of the board.
struct VantorRankUserInfo {
    // The entry's full identity, as the server returns it.
    std::string UserKey;
    std::string UserName;
    // Two capital letters, or empty when the identity holds none.
    std::string CountryCode;
    int Rank = 0;
    int Score = 0;
};

// One page of the board.
struct VantorRankInfo {
    int pageCurrent = 0;
    // Index of the last page.
    int pageMax = 0;
    std::vector<VantorRankUserInfo> rankUserList;
};

}  // namespace gemfall
