/*
 * Plays the ranking server in memory. A request is sent by its path to one handler, which reads
 * the posted form and returns fields joined by '&', the first of them a result code. A device
 * secret handed out on a key's first contact must come back with each score or rename, while ranks
 * and pages can be read without it. Ranks aren't stored: they are worked out from the scores
 * whenever a reply needs them.
 */
#include "online/ContractBoard.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace gemfall::test {

namespace {

using Form = std::map<std::string, std::string>;

// An identity begins with a user key of this length, and the name follows it.
constexpr std::size_t kKeyLength = 12;

// A missing field reads as an empty one, so the handlers needn't tell the two apart.
std::string Get(const Form& form, const char* name) {
    const auto found = form.find(name);
    return found == form.end() ? std::string() : found->second;
}

bool IsUserKey(const std::string& key) {
    if (key.size() != kKeyLength) {
        return false;
    }
    // The first ten characters come from this set, which has no letter O; the last two may be any
    // capital letters.
    const std::string digits = "ABCDEFGHIJKLMNPQRSTUVWXYZ1234567890";
    for (std::size_t i = 0; i < 10; ++i) {
        if (digits.find(key[i]) == std::string::npos) {
            return false;
        }
    }
    return std::isupper(static_cast<unsigned char>(key[10])) &&
           std::isupper(static_cast<unsigned char>(key[11]));
}

}  // namespace

HttpReply ContractBoard::operator()(const HttpExchange& exchange) {
    const Form& form = exchange.form;
    std::string body = "0";
    // The game is checked before the path. A wrong game or an unknown path both end in "0".
    if (Get(form, "gameCode") != "gemfall") {
        body = "0";
    } else if (exchange.path == "/checkUserKey") {
        body = CheckUserKey(form);
    } else if (exchange.path == "/sendscore") {
        body = SendScore(form);
    } else if (exchange.path == "/getmyrank") {
        body = GetMyRank(form);
    } else if (exchange.path == "/getrankpage") {
        body = GetRankPage(form);
    } else if (exchange.path == "/changeNickName") {
        body = ChangeNickName(form);
    } else if (exchange.path == "/getcurrentseasoninfo") {
        body = "1&2";
    }
    return HttpReply::Text(body);
}

std::string ContractBoard::CheckUserKey(const Form& form) {
    const std::string key = Get(form, "userKey");
    if (!IsUserKey(key)) {
        return "0";
    }
    // A secret is given out once only; a key seen before gets "2" and no secret.
    if (secrets_.contains(key)) {
        return "2";
    }
    // Two numbers of 16 hex digits and the closing null make 33. The first number grows with each
    // key registered, 5eed and then 5eee, so two secrets differ even if their hashes agree.
    char secret[33];
    std::snprintf(secret, sizeof secret, "%016llx%016llx", 0x5eedULL + secrets_.size(),
                  static_cast<unsigned long long>(std::hash<std::string>{}(key)));
    secrets_[key] = secret;
    return "1&" + secrets_[key];
}

bool ContractBoard::Allowed(const Form& form, const std::string& key) const {
    const auto found = secrets_.find(key);
    return found != secrets_.end() && found->second == Get(form, "secret");
}

std::vector<std::string> ContractBoard::Ranked(const std::string& board) const {
    std::vector<std::string> keys;
    // at() throws on an unknown board, so callers check the board's name first.
    for (const auto& [key, entry] : boards_.at(board)) {
        keys.push_back(key);
    }
    const auto& entries = boards_.at(board);
    // The higher score comes first, then the one reached earlier. With 500 reached at 1, 900 at 2
    // and 500 at 3, the order is 900, the earlier 500, the later 500.
    std::sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) {
        const Entry& x = entries.at(a);
        const Entry& y = entries.at(b);
        if (x.score != y.score) {
            return x.score > y.score;
        }
        return x.reached != y.reached ? x.reached < y.reached : a < b;
    });
    return keys;
}

std::string ContractBoard::SendScore(const Form& form) {
    const std::string board = Get(form, "boardName");
    const std::string identity = Get(form, "userID");
    const std::string key = identity.substr(0, kKeyLength);
    if (!boards_.contains(board) || identity.size() < kKeyLength + 2 || !IsUserKey(key)) {
        return "0";
    }
    if (!Allowed(form, key)) {
        return "3";
    }
    const int score = std::stoi(Get(form, "score"));
    // A new entry starts with `reached` at 0, which means no score yet, as clock_ is raised before
    // it is first used.
    Entry& entry = boards_[board][key];
    entry.identity = identity;
    // A first score is stored even when it is 0. A lower or equal one later changes neither score
    // nor time, so 100 after 500 keeps the 500 and its place in a tie.
    if (entry.reached == 0 || score > entry.score) {
        entry.score = std::max(entry.score, score);
        entry.reached = ++clock_;
    }
    const std::vector<std::string> ranked = Ranked(board);
    // The key was stored just above, so the search finds it; adding 1 makes the first rank 1.
    const auto rank = std::find(ranked.begin(), ranked.end(), key) - ranked.begin() + 1;
    return "1&" + std::to_string(rank) + "&" + std::to_string(entry.score);
}

std::string ContractBoard::GetMyRank(const Form& form) const {
    const std::string board = Get(form, "boardName");
    const std::string key = Get(form, "userID").substr(0, kKeyLength);
    if (!boards_.contains(board) || !boards_.at(board).contains(key)) {
        return "0";
    }
    const std::vector<std::string> ranked = Ranked(board);
    const auto rank = std::find(ranked.begin(), ranked.end(), key) - ranked.begin() + 1;
    return "1&" + std::to_string(rank) + "&" + std::to_string(boards_.at(board).at(key).score);
}

std::string ContractBoard::GetRankPage(const Form& form) const {
    const std::string board = Get(form, "boardName");
    if (!boards_.contains(board)) {
        return "0";
    }
    const int page = std::stoi(Get(form, "page"));
    const std::vector<std::string> ranked = Ranked(board);
    const int count = static_cast<int>(ranked.size());
    // Pages count from 0: with 20 to a page, 40 entries end on page 1 and 41 on page 2.
    const int last = count == 0 ? 0 : (count - 1) / pageSize_;
    std::string body;
    int shown = 0;
    // A page past the end adds nothing and is still answered with code 1 and a count of 0.
    for (int i = page * pageSize_; i < count && i < (page + 1) * pageSize_; ++i, ++shown) {
        const Entry& entry = boards_.at(board).at(ranked[static_cast<std::size_t>(i)]);
        body +=
            "&" + entry.identity + "&" + std::to_string(i + 1) + "&" + std::to_string(entry.score);
    }
    return "1&" + std::to_string(page) + "&" + std::to_string(last) + "&" + std::to_string(shown) +
           body;
}

std::string ContractBoard::ChangeNickName(const Form& form) {
    const std::string previous = Get(form, "userIDPrev");
    const std::string next = Get(form, "userIDNew");
    const std::string key = previous.substr(0, kKeyLength);
    // Both identities must carry the same key, so a rename can change only the part after it.
    if (previous.size() < kKeyLength + 2 || next.size() < kKeyLength + 2 ||
        next.substr(0, kKeyLength) != key || !IsUserKey(key)) {
        return "0";
    }
    if (!Allowed(form, key)) {
        return "3";
    }
    bool found = false;
    // The new identity goes to every board that holds the key; scores and times stay, and so do
    // the ranks.
    for (auto& [name, entries] : boards_) {
        if (const auto entry = entries.find(key); entry != entries.end()) {
            entry->second.identity = next;
            found = true;
        }
    }
    return found ? "1" : "0";
}

}  // namespace gemfall::test
