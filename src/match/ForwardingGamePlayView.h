#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "match/GamePlayView.h"

namespace gemfall {

// A view that hands every call on to another one (none: the defaults), so
// that a view writes only the calls it answers itself: the interface root
// hands the match screen's half to the HUD and answers the pop-ups.
class ForwardingGamePlayView : public GamePlayView {
public:
    void ResetHUD() override;
    void InitPlay() override;
    void SetReady(int sign) override;
    void SetAliveCount(int count) override;
    void SetKillInfo(const std::string& killer, const std::string& victim) override;
    void SetKillUserInfo(const std::string& killer, const std::string& victim) override;
    void SetGamePauseFlag(bool enable) override;
    void ShowTownButtons() override;
    void CloseSkillChoice() override;
    void ShowStepEnd(bool clear, int place, int fighters) override;
    void SetTownUIPosition(const glm::vec2& heal, const glm::vec2& ability) override;
    void ReadyGameResult() override;
    void ShowLoading(bool show) override;
    void OpenRespawnOffer(int type, int amount, std::function<void(int)> answer) override;
    void CloseRespawnOffer() override;
    void OpenNextStep(int step, int stepCount) override;
    void OpenResult(const GameResultInfo& result) override;
    void OpenRewardAdOffer(int type, std::function<void(int)> answer) override;
    void ShowInterstitial(std::function<void()> done) override;
    void MatchCannotStart(const std::string& why) override;

protected:
    // Where the calls go on to; none for the defaults.
    virtual GamePlayView* Forward() const = 0;
};

}  // namespace gemfall
