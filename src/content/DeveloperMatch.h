#pragma once

#include <memory>

#include "match/GamePlayView.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace gemfall {

// `gemfall --stage N`: plays stage N at once with the profile's fighter, and
// answers the match's pop-ups in the plainest way until the lobby and the
// pop-ups exist: the respawn offer is declined, a cleared step goes on to the
// town after a second, the end of the stage logs the result and starts the
// stage again. What the match screen shows goes to `screen`, when set.
class DeveloperMatch final : public Component, public GamePlayView {
public:
    int stageNo = 1;
    // Bot brain fighting the steps for the player, skills taken included
    // (0: none, the player plays); in the town the player walks.
    int autopilot = 0;
    // The match screen the screen calls are handed to; none shows nothing.
    GamePlayView* screen = nullptr;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<DeveloperMatch>(*this);
    }

    void ResetHUD() override;
    void InitPlay() override;
    void SetReady(int sign) override;
    void SetAliveCount(int count) override;
    void SetKillInfo(const std::string& killer, const std::string& victim) override;
    void SetKillUserInfo(const std::string& killer, const std::string& victim) override;
    void SetGamePauseFlag(bool enable) override;
    void ShowTownButtons() override;
    void SetTownUIPosition(const glm::vec2& heal, const glm::vec2& ability) override;
    void ReadyGameResult() override;
    void ShowLoading(bool show) override;
    void OpenRespawnOffer(int type, int amount, std::function<void(int)> answer) override;
    void OpenNextStep(int step, int stepCount) override;
    void OpenResult(const GameResultInfo& result) override;

protected:
    void Start() override;
    void Update() override;

private:
    Routine StartWhenLoaded();
    Routine GoToTown();
    Routine PlayAgain();
    void StartStage();
    void PauseAutopilot(bool pause);
    GamePlayView& Screen() { return screen != nullptr ? *screen : plain_; }

    GamePlayView plain_;
    bool autopilotFighting_ = false;
};

}  // namespace gemfall
