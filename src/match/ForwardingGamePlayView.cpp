/*
 * Passes each view call on to the view that Forward() names, with the arguments unchanged, or
 * falls back to the GamePlayView behaviour when there is none. Exactly one of the two paths runs
 * per call, so a call is neither answered twice nor dropped here. Forward() is asked anew every
 * time and its result is not kept, so the target may change or disappear between two calls. The
 * target may forward in turn, but such a chain must not lead back to this view, or the call would
 * never end.
 */
#include "match/ForwardingGamePlayView.h"

#include <utility>

namespace gemfall {

void ForwardingGamePlayView::ResetHUD() {
    if (GamePlayView* next = Forward()) {
        next->ResetHUD();
    } else {
        // The qualified name calls the base version directly. A plain ResetHUD() would be
        // dispatched virtually, come back to this override and recurse without end. The same holds
        // for the other fallbacks below.
        GamePlayView::ResetHUD();
    }
}

void ForwardingGamePlayView::CloseSkillChoice() {
    if (GamePlayView* next = Forward()) {
        next->CloseSkillChoice();
    } else {
        GamePlayView::CloseSkillChoice();
    }
}

// The values go through untouched: (false, 3, 10) reaches the next view as (false, 3, 10). A
// subclass that overrides this answers the call itself, and the next view hears of it only if the
// subclass passes it on.
void ForwardingGamePlayView::ShowStepEnd(bool clear, int place, int fighters) {
    if (GamePlayView* next = Forward()) {
        next->ShowStepEnd(clear, place, fighters);
    } else {
        GamePlayView::ShowStepEnd(clear, place, fighters);
    }
}

void ForwardingGamePlayView::InitPlay() {
    if (GamePlayView* next = Forward()) {
        next->InitPlay();
    } else {
        GamePlayView::InitPlay();
    }
}

void ForwardingGamePlayView::SetReady(int sign) {
    if (GamePlayView* next = Forward()) {
        next->SetReady(sign);
    } else {
        GamePlayView::SetReady(sign);
    }
}

void ForwardingGamePlayView::SetAliveCount(int count) {
    if (GamePlayView* next = Forward()) {
        next->SetAliveCount(count);
    } else {
        GamePlayView::SetAliveCount(count);
    }
}

// The names travel by reference through the whole chain, so a view that wants to show them later
// has to keep its own copies.
void ForwardingGamePlayView::SetKillInfo(const std::string& killer, const std::string& victim) {
    if (GamePlayView* next = Forward()) {
        next->SetKillInfo(killer, victim);
    } else {
        GamePlayView::SetKillInfo(killer, victim);
    }
}

void ForwardingGamePlayView::SetKillUserInfo(const std::string& killer, const std::string& victim) {
    if (GamePlayView* next = Forward()) {
        next->SetKillUserInfo(killer, victim);
    } else {
        GamePlayView::SetKillUserInfo(killer, victim);
    }
}

void ForwardingGamePlayView::SetGamePauseFlag(bool enable) {
    if (GamePlayView* next = Forward()) {
        next->SetGamePauseFlag(enable);
    } else {
        GamePlayView::SetGamePauseFlag(enable);
    }
}

void ForwardingGamePlayView::ShowTownButtons() {
    if (GamePlayView* next = Forward()) {
        next->ShowTownButtons();
    } else {
        GamePlayView::ShowTownButtons();
    }
}

void ForwardingGamePlayView::SetTownUIPosition(const glm::vec2& heal, const glm::vec2& ability) {
    if (GamePlayView* next = Forward()) {
        next->SetTownUIPosition(heal, ability);
    } else {
        GamePlayView::SetTownUIPosition(heal, ability);
    }
}

void ForwardingGamePlayView::ReadyGameResult() {
    if (GamePlayView* next = Forward()) {
        next->ReadyGameResult();
    } else {
        GamePlayView::ReadyGameResult();
    }
}

void ForwardingGamePlayView::ShowLoading(bool show) {
    if (GamePlayView* next = Forward()) {
        next->ShowLoading(show);
    } else {
        GamePlayView::ShowLoading(show);
    }
}

void ForwardingGamePlayView::OpenRespawnOffer(int type, int amount,
                                              std::function<void(int)> answer) {
    // The callback is received by value and moved on, which spares a copy of whatever it captured.
    // Moving it in both branches is sound because only one of them runs; after either, `answer`
    // must not be used here again.
    if (GamePlayView* next = Forward()) {
        next->OpenRespawnOffer(type, amount, std::move(answer));
    } else {
        GamePlayView::OpenRespawnOffer(type, amount, std::move(answer));
    }
}

void ForwardingGamePlayView::CloseRespawnOffer() {
    if (GamePlayView* next = Forward()) {
        next->CloseRespawnOffer();
    } else {
        GamePlayView::CloseRespawnOffer();
    }
}

void ForwardingGamePlayView::OpenNextStep(int step, int stepCount) {
    if (GamePlayView* next = Forward()) {
        next->OpenNextStep(step, stepCount);
    } else {
        GamePlayView::OpenNextStep(step, stepCount);
    }
}

void ForwardingGamePlayView::OpenResult(const GameResultInfo& result) {
    if (GamePlayView* next = Forward()) {
        next->OpenResult(result);
    } else {
        GamePlayView::OpenResult(result);
    }
}

void ForwardingGamePlayView::OpenRewardAdOffer(int type, std::function<void(int)> answer) {
    if (GamePlayView* next = Forward()) {
        next->OpenRewardAdOffer(type, std::move(answer));
    } else {
        GamePlayView::OpenRewardAdOffer(type, std::move(answer));
    }
}

// Nothing here calls `done`: whichever view takes the call also takes over the duty to run it.
void ForwardingGamePlayView::ShowInterstitial(std::function<void()> done) {
    if (GamePlayView* next = Forward()) {
        next->ShowInterstitial(std::move(done));
    } else {
        GamePlayView::ShowInterstitial(std::move(done));
    }
}

void ForwardingGamePlayView::MatchCannotStart(const std::string& why) {
    if (GamePlayView* next = Forward()) {
        next->MatchCannotStart(why);
    } else {
        GamePlayView::MatchCannotStart(why);
    }
}

}  // namespace gemfall
