#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>

namespace gemfall {

struct GameResultInfo;

// What the match shows and asks of the player: the match screen, its pop-ups,
// the loading screen and advertisements. The match screen implements it;
// without one (headless runs) nothing is shown and every offer is declined.
class GamePlayView {
public:
    virtual ~GamePlayView() = default;

    // The match screen.
    virtual void ResetHUD() {}
    virtual void InitPlay() {}
    // 1: the ready sign, 2: the start sign, 3: neither.
    virtual void SetReady(int sign) { (void)sign; }
    virtual void SetAliveCount(int count) { (void)count; }
    // A line of the kill feed.
    virtual void SetKillInfo(const std::string& killer, const std::string& victim) {
        (void)killer;
        (void)victim;
    }
    // The player's own kill notice.
    virtual void SetKillUserInfo(const std::string& killer, const std::string& victim) {
        (void)killer;
        (void)victim;
    }
    // Whether the pause button may be used.
    virtual void SetGamePauseFlag(bool enable) { (void)enable; }
    virtual void ShowTownButtons() {}
    // The step is over: an open skill choice is settled and closed.
    virtual void CloseSkillChoice() {}
    // The step's end, won or lost, at `place` of `fighters`: its moment.
    virtual void ShowStepEnd(bool clear, int place, int fighters) {
        (void)clear;
        (void)place;
        (void)fighters;
    }
    // Screen points of the town's healer and ability stand, each frame in
    // the town, for their labels.
    virtual void SetTownUIPosition(const glm::vec2& heal, const glm::vec2& ability) {
        (void)heal;
        (void)ability;
    }
    virtual void ReadyGameResult() {}
    virtual void ShowLoading(bool show) { (void)show; }

    // Pop-ups. An answer of 1 accepts (the advertisement was watched).
    virtual void OpenRespawnOffer(int type, int amount, std::function<void(int)> answer) {
        (void)type;
        (void)amount;
        answer(-1);
    }
    virtual void CloseRespawnOffer() {}
    virtual void OpenNextStep(int step, int stepCount) {
        (void)step;
        (void)stepCount;
    }
    virtual void OpenResult(const GameResultInfo& result) { (void)result; }
    // The healer's (type 1) or the ability stand's (type 2) offer.
    virtual void OpenRewardAdOffer(int type, std::function<void(int)> answer) {
        (void)type;
        answer(-1);
    }
    virtual void ShowInterstitial(std::function<void()> done) { done(); }
    // The step asked for cannot start, for the reason `why`; the match has
    // ended without it.
    virtual void MatchCannotStart(const std::string& why) { (void)why; }
};

}  // namespace gemfall
