#pragma once

#include "core/SceneSingleton.h"

namespace gemfall {

class UserDataManager;

// Drives the main scene from its first frame: it loads what the game knows
// and puts it to use.
class GameManager final : public SceneSingleton<GameManager> {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<GameManager>(*this);
    }

    // The profile and the game tables are loaded, and the labels speak the
    // player's language.
    bool isLoaded() const { return loaded_; }

    // This start is the first of a new calendar day (the profile says so).
    bool isDayNewLogin = false;
    void SetDayNewLogin() { isDayNewLogin = true; }

protected:
    void Start() override;

private:
    Routine StartGame();
    void GameLoad();
    // Gives the player every fighter whose unlock grade was reached.
    static void CheckUnlockCharacter(UserDataManager& profile);

    bool loaded_ = false;
};

}  // namespace gemfall
