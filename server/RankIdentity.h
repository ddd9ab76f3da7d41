#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gemfall::server {

// A ranking identity as the game sends it: the 12-character user key (ten
// characters of the key alphabet, then two upper-case country letters)
// followed by the standard Base64 of the UTF-8 nickname. The key names the
// player; the whole text is what the board shows.
class RankIdentity {
public:
    static constexpr std::size_t kUserKeyLength = 12;

    // None unless `text` is a key followed by Base64 of valid UTF-8 without
    // control characters (the name may be empty).
    static std::optional<RankIdentity> Parse(std::string_view text);
    static bool IsUserKey(std::string_view key);

    const std::string& GetText() const { return text_; }
    std::string GetUserKey() const { return text_.substr(0, kUserKeyLength); }

private:
    explicit RankIdentity(std::string text) : text_(std::move(text)) {}

    std::string text_;
};

}  // namespace gemfall::server
