#pragma once

#include <string>
#include <string_view>

#include "core/SceneSingleton.h"

namespace gemfall {

class RankDataManager;
class UserDataManager;
struct UIMessage;

// The player's standing with the ranking server, kept in the profile: the
// user key made at the first start (its country from the device's locale),
// the device secret the server gives that key, the name its board shows,
// and the season score sent after each stage. Works through the scene's
// RankDataManager; when the server cannot be reached it is a log line, and
// what was not sent goes with a later start or stage.
class RankSession final : public SceneSingleton<RankSession> {
public:
    // The country of a key when the locale names none (ISO 3166's code for
    // an unknown territory): the board draws it with the neutral flag.
    static constexpr std::string_view kNeutralCountry = "ZZ";

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<RankSession>(*this);
    }

    // Once the profile is loaded: a user key for a profile without one, the
    // season's count started, the secret asked when the profile has none,
    // then a rename the board missed and the season score caught up.
    void Begin();
    // At the end of each stage: the season's experience goes to the board,
    // which keeps the player's best.
    void SendSeasonScore();

    // Ten characters of GenRandomUserKey and the locale's country.
    static std::string MakeUserKey();
    // What the server gives as a secret: 32 lower-case hexadecimal digits.
    static bool IsSecret(std::string_view text);

protected:
    void Awake() override;

private:
    void ProcessMessage(const UIMessage& message);
    void AskSecret();
    // Sends the rename when the board shows another name than the profile.
    void SyncNickName();
    static UserDataManager* Profile();
    static RankDataManager* Client();

    // The key was found to be someone else's and replaced this start.
    bool keyReplaced_ = false;
    bool asking_ = false;
    bool renaming_ = false;
};

}  // namespace gemfall
