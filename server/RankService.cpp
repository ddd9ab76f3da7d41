/*
 * Turns the fields of a request into the text of the answer. Answer picks a method by path; the
 * method checks its fields, asks the store (or, for the season, the configuration) and joins the
 * result with '&'. Fields are read through Field, which yields none for an unusable one. Sending a
 * score and changing a name must also pass IsSecretOf. Bad fields give kFailed, a failed secret
 * check kRefused.
 */
#include "RankService.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "DeviceSecret.h"
#include "LogTag.h"
#include "RankIdentity.h"

namespace gemfall::server {

namespace {

constexpr std::int64_t kMaxScore = 2147483647;

// The one value of a field, or none when it is missing, given twice (which
// of two values counts would be a guess) or longer than the cap.
std::optional<std::string> Field(const RankService::Fields& fields, const std::string& name,
                                 std::size_t maxBytes) {
    const auto [first, last] = fields.equal_range(name);
    if (first == last || std::next(first) != last || first->second.size() > maxBytes) {
        return std::nullopt;
    }
    return first->second;
}

// A decimal from 0 to 2147483647, digits only.
std::optional<std::int64_t> ParseCount(const std::optional<std::string>& text) {
    // The largest value has ten digits. Ten nines still fit in 64 bits, so they parse and are then
    // refused by the range check.
    if (!text || text->empty() || text->size() > 10) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end || value < 0 || value > kMaxScore) {
        return std::nullopt;
    }
    return value;
}

std::string Status(char code) {
    return std::string(1, code);
}

// Rank 3 with score 500 becomes "1&3&500".
std::string Position(const RankPosition& position) {
    return "1&" + std::to_string(position.rank) + "&" + std::to_string(position.score);
}

}  // namespace

// The same names as in Answer: the server gives 404 for a path missing here, so a new path must be
// added in both.
bool RankService::IsPath(const std::string& path) const {
    return path == "checkUserKey" || path == "sendscore" || path == "getmyrank" ||
           path == "getrankpage" || path == "changeNickName" || path == "getcurrentseasoninfo";
}

std::string RankService::Answer(const std::string& path, const Fields& fields) {
    try {
        if (path == "checkUserKey") {
            return CheckUserKey(fields);
        }
        if (path == "sendscore") {
            return SendScore(fields);
        }
        if (path == "getmyrank") {
            return GetMyRank(fields);
        }
        if (path == "getrankpage") {
            return GetRankPage(fields);
        }
        if (path == "changeNickName") {
            return ChangeNickName(fields);
        }
        if (path == "getcurrentseasoninfo") {
            return GetCurrentSeasonInfo(fields);
        }
    } catch (const std::exception& problem) {
        // An exception from the store ends here: the client gets kFailed, as for a bad field, and
        // the log holds the cause.
        std::cerr << "gemfall-server: " << path << " failed: " << problem.what() << '\n';
    }
    return Status(kFailed);
}

const GameConfig* RankService::FindGame(const Fields& fields) const {
    const std::optional<std::string> game = Field(fields, "gameCode", config_.maxFieldBytes);
    return game ? config_.FindGame(*game) : nullptr;
}

// True means both fields are present once and within the cap, so callers may then dereference
// Field for gameCode and boardName without a check.
bool RankService::FindBoard(const Fields& fields) const {
    const GameConfig* game = FindGame(fields);
    const std::optional<std::string> board = Field(fields, "boardName", config_.maxFieldBytes);
    return game && board && game->HasBoard(*board);
}

bool RankService::IsSecretOf(const std::string& game, const std::string& userKey,
                             const Fields& fields) {
    const std::optional<std::string> secret = Field(fields, "secret", config_.maxFieldBytes);
    if (!secret || !DeviceSecret::IsWellFormed(*secret)) {
        return false;
    }
    // A key without a stored hash fails like a wrong secret, so the caller cannot tell the two
    // apart.
    const std::optional<std::string> stored = store_.GetSecretHash(game, userKey);
    return stored && DeviceSecret::HashesMatch(*stored, DeviceSecret::Hash(*secret));
}

std::string RankService::CheckUserKey(const Fields& fields) {
    const std::optional<std::string> userKey = Field(fields, "userKey", config_.maxFieldBytes);
    if (!FindGame(fields) || !userKey || !RankIdentity::IsUserKey(*userKey)) {
        return Status(kFailed);
    }
    // The secret itself leaves only in this answer; the store gets its hash. For a key already
    // registered the new secret is thrown away unsent.
    const std::string secret = DeviceSecret::Generate();
    const std::string game = *Field(fields, "gameCode", config_.maxFieldBytes);
    if (store_.RegisterKey(game, *userKey, DeviceSecret::Hash(secret)) ==
        Registration::alreadyRegistered) {
        return Status(kAlreadyRegistered);
    }
    return "1&" + secret;
}

std::string RankService::SendScore(const Fields& fields) {
    // A missing field becomes an empty text, which Parse refuses.
    const auto identity =
        RankIdentity::Parse(Field(fields, "userID", config_.maxFieldBytes).value_or(""));
    const std::optional<std::int64_t> score =
        ParseCount(Field(fields, "score", config_.maxFieldBytes));
    // A score needs a name to show beside it.
    if (!FindBoard(fields) || !identity ||
        identity->GetText().size() <= RankIdentity::kUserKeyLength || !score) {
        return Status(kFailed);
    }
    const std::string game = *Field(fields, "gameCode", config_.maxFieldBytes);
    const std::string board = *Field(fields, "boardName", config_.maxFieldBytes);
    // Runs after the field checks, so kRefused means the key has no secret in this game or the one
    // sent is missing, malformed or wrong.
    if (!IsSecretOf(game, identity->GetUserKey(), fields)) {
        std::cerr << "gemfall-server: sendscore refused for key "
                  << LogTag::Of(identity->GetUserKey()) << '\n';
        return Status(kRefused);
    }
    return Position(
        store_.SubmitScore(game, board, identity->GetUserKey(), identity->GetText(), *score));
}

std::string RankService::GetMyRank(const Fields& fields) {
    const auto identity =
        RankIdentity::Parse(Field(fields, "userID", config_.maxFieldBytes).value_or(""));
    if (!FindBoard(fields) || !identity) {
        return Status(kFailed);
    }
    // Looks up by key alone and asks for no secret; the name in userID may be empty or out of
    // date. A key with no position gives kFailed.
    const std::optional<RankPosition> position =
        store_.GetRank(*Field(fields, "gameCode", config_.maxFieldBytes),
                       *Field(fields, "boardName", config_.maxFieldBytes), identity->GetUserKey());
    return position ? Position(*position) : Status(kFailed);
}

std::string RankService::GetRankPage(const Fields& fields) {
    const auto identity =
        RankIdentity::Parse(Field(fields, "userID", config_.maxFieldBytes).value_or(""));
    const std::optional<std::int64_t> page =
        ParseCount(Field(fields, "page", config_.maxFieldBytes));
    // userID must be well formed, but it does not affect which entries are asked for.
    if (!FindBoard(fields) || !identity || !page) {
        return Status(kFailed);
    }
    // Pages count from 0: with a page size of 20, page 3 starts at 3 * 20 = 60. The page is a
    // 64-bit number, so the product is not cut to 32 bits.
    const RankPage entries = store_.GetPage(*Field(fields, "gameCode", config_.maxFieldBytes),
                                            *Field(fields, "boardName", config_.maxFieldBytes),
                                            *page * config_.pageSize, config_.pageSize);
    // The last page number: 41 entries at 20 a page give 40 / 20 = 2, and 40 entries give 39 / 20
    // = 1.
    const std::int64_t pageMax = entries.total == 0 ? 0 : (entries.total - 1) / config_.pageSize;
    std::string answer = "1&" + std::to_string(*page) + "&" + std::to_string(pageMax) + "&" +
                         std::to_string(entries.entries.size());
    // '&' is in neither the key alphabet nor the Base64 one, so it can separate an identity from
    // the numbers after it.
    for (const RankPageEntry& entry : entries.entries) {
        answer += "&" + entry.identity + "&" + std::to_string(entry.rank) + "&" +
                  std::to_string(entry.score);
    }
    return answer;
}

std::string RankService::ChangeNickName(const Fields& fields) {
    const auto previous =
        RankIdentity::Parse(Field(fields, "userIDPrev", config_.maxFieldBytes).value_or(""));
    const auto next =
        RankIdentity::Parse(Field(fields, "userIDNew", config_.maxFieldBytes).value_or(""));
    // Both identities must carry the same key, so a rename changes the name and never the player.
    // The previous name is not compared with the store.
    if (!FindBoard(fields) || !previous || !next || previous->GetUserKey() != next->GetUserKey() ||
        next->GetText().size() <= RankIdentity::kUserKeyLength) {
        return Status(kFailed);
    }
    const std::string game = *Field(fields, "gameCode", config_.maxFieldBytes);
    if (!IsSecretOf(game, next->GetUserKey(), fields)) {
        std::cerr << "gemfall-server: changeNickName refused for key "
                  << LogTag::Of(next->GetUserKey()) << '\n';
        return Status(kRefused);
    }
    // The store is given the game's Boards(), not just the board named in the request. FindGame
    // cannot give null here, since FindBoard has already found this game.
    const bool renamed =
        store_.Rename(game, config_.FindGame(game)->Boards(), next->GetUserKey(), next->GetText());
    return Status(renamed ? kSuccess : kFailed);
}

// Needs only gameCode; a game whose currentSeason is 4 gives "1&4".
std::string RankService::GetCurrentSeasonInfo(const Fields& fields) {
    const GameConfig* game = FindGame(fields);
    return game ? "1&" + std::to_string(game->currentSeason) : Status(kFailed);
}

}  // namespace gemfall::server
