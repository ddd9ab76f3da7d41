#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"

namespace gemfall {

class UserDataManager;

// Drives the main scene from its first frame: it loads what the game knows
// and puts it to use.
class GameManager final : public SceneSingleton<GameManager> {
public:
    static constexpr int kTargetFrameRate = 60;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<GameManager>(*this);
    }

    // The profile and the game tables are loaded, and the labels speak the
    // player's language.
    bool isLoaded() const { return loaded_; }

    // This start is the first of a new calendar day (the profile says so).
    bool isDayNewLogin = false;
    void SetDayNewLogin() { isDayNewLogin = true; }
    // The last step of a stage has just been cleared; read and cleared when
    // the lobby comes back.
    bool isVictory = false;
    void SetVictory() { isVictory = true; }

    // Starts step 1 of a stage.
    void GamePlayStart(int selectStageNo);
    // The player left a finished match: the lobby comes back.
    void GameEnd();
    // Presents each new fighter of the list in turn, then has the lobby show
    // its fighter again.
    void ShowUnlockCharacter(std::vector<int> list);
    // Gives the player every fighter whose unlock grade or login-day price
    // was reached; run as the lobby comes up.
    static void CheckUnlockCharacter(UserDataManager& profile);
    // The pause panel is open; the match runs on behind it.
    void SetGamePause(bool flag) { gamePause_ = flag; }
    bool IstGamePause() const { return gamePause_; }

protected:
    void Start() override;
    // Coming back to the foreground takes back the pending notifications.
    void OnApplicationPause(bool paused) override;

private:
    Routine StartGame();
    Routine WaitNextGame();
    // The profile, then the tables, a frame apart.
    Routine GameLoad();
    void LoadProfile();
    void FinishLoad();
    static void ShowLoadingProgress(float progress);

    bool loaded_ = false;
    bool tablesRead_ = false;
    bool tablesLoaded_ = false;
    // A table could not be read: the lobby never comes.
    bool loadFailed_ = false;
    bool gamePause_ = false;
};

}  // namespace gemfall
