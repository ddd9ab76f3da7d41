/*
 * Runs the offer to come back around one stored callback. Open stores it and, for types other than
 * 2, starts the gauge routine; OnOK stops the gauge and hands over to a rewarded advertisement,
 * whose result comes back through OnAdvertisement. Whichever path answers first moves the callback
 * out before calling it, so an offer is answered at most once, and an empty callback means that
 * nobody is waiting.
 */
#include "ui/popups/UIPopup_Respawn.h"

#include <string>
#include <utility>

#include "core/TimeManager.h"
#include "match/GamePlayManager.h"
#include "online/SocialInit.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/widgets/ElementSteps.h"

namespace gemfall {

using namespace ElementSteps;

namespace {

void PauseMatch(bool pause) {
    if (GamePlayManager::IsInstance()) {
        GamePlayManager::instance()->SetAICharacterPause(pause);
    }
}

void RespawnLogEvent(const char* name) {
    if (SocialInit* social = SocialInit::instance()) {
        social->LogEvent(name);
    }
}

float GameClock() {
    const TimeManager* time = TimeManager::Registered();
    return time != nullptr ? time->GetGameTime() : 0.0f;
}

}  // namespace

GameObject* UIPopup_Respawn::GetDefaultFocus() const {
    return okButton.Get();
}

void UIPopup_Respawn::OnCloned(const CloneMap& map) {
    typeGem = map.Remap(typeGem);
    typeADS = map.Remap(typeADS);
    waitGauge = map.Remap(waitGauge);
    gemAmount = map.Remap(gemAmount);
    failureNotice = map.Remap(failureNotice);
    okButton = map.Remap(okButton);
}

void UIPopup_Respawn::Open(int type, int amount, std::function<void(int)> callback) {
    // Opened again before it answered: the first caller is still owed one.
    Answer(0);
    gaugeCo.Stop();
    waiting_ = false;
    elapsed_ = 0.0f;
    openType = type;
    SetShown(failureNotice, false);
    SetShown(typeGem, type == 2);
    SetShown(typeADS, type != 2);
    if (Text* price = gemAmount.Get()) {
        price->SetText(std::to_string(amount));
    }
    callbackResult = std::move(callback);
    if (type != 2) {
        gaugeCo = StartRoutine(ShowGauge());
    }
}

Routine UIPopup_Respawn::ShowGauge() {
    float last = GameClock();
    while (true) {
        if (Slider* gauge = waitGauge.Get()) {
            // The fill is the share of time left: 1.5 of 3 seconds gone gives 0.5. It is set
            // before the end test, so the last value is shown too.
            gauge->SetValue((kGaugeSeconds - elapsed_) / kGaugeSeconds);
        }
        if (elapsed_ >= kGaugeSeconds) {
            break;
        }
        co_await WaitRealtime(kGaugeStep);
        const float now = GameClock();
        // The step waits on another clock than the one it adds up: if game time has not moved
        // since the last step, nothing is used up.
        elapsed_ += now - last;
        last = now;
    }
    Finish(0);
}

void UIPopup_Respawn::OnOK() {
    PlayClickSound();
    // Beyond the click, a press counts only for an advertisement offer that is still unanswered
    // and has none on its way.
    if (openType != 1 || waiting_ || !callbackResult) {
        return;
    }
    gaugeCo.Stop();
    waiting_ = true;
    SetShown(failureNotice, false);
    RespawnLogEvent("Ads_RespawnStart");
    PauseMatch(true);
    ShowLoadingOverlay(true);
    // The advertisement may outlive the pop-up, so the answer holds a reference it can test; with
    // the pop-up gone it still lifts the overlay and the pause.
    const ObjectRef<UIPopup_Respawn> self(this);
    auto answer = [self](int result) {
        if (UIPopup_Respawn* popup = self.Get()) {
            popup->OnAdvertisement(result);
        } else {
            ShowLoadingOverlay(false);
            PauseMatch(false);
        }
    };
    WatchRewardedAd(std::move(answer));
}

void UIPopup_Respawn::OnAdvertisement(int result) {
    waiting_ = false;
    ShowLoadingOverlay(false);
    PauseMatch(false);
    if (!callbackResult) {
        // The match withdrew the offer meanwhile: nobody waits for it.
        return;
    }
    if (result == 1) {
        RespawnLogEvent("Ads_RespawnFinish");
        Finish(1);
        return;
    }
    SetShown(failureNotice, true);
    // elapsed_ is not reset, so the gauge resumes: after 1.2 seconds used, 1.8 remain.
    gaugeCo = StartRoutine(ShowGauge());
}

void UIPopup_Respawn::OnCancel() {
    PlayClickSound();
    if (waiting_) {
        return;
    }
    Finish(-1);
}

void UIPopup_Respawn::OnBackKeyClosed() {
    Answer(-1);
}

void UIPopup_Respawn::Withdraw() {
    // Dropped before closing, so a late advertisement result finds no one to answer.
    callbackResult = nullptr;
    OnClosePopup();
}

void UIPopup_Respawn::ClosePopup() {
    gaugeCo.Stop();
}

void UIPopup_Respawn::Finish(int result) {
    // Taken out first and called last, so the callback may call Open again without its new offer
    // being cleared or closed here.
    std::function<void(int)> callback = std::exchange(callbackResult, nullptr);
    OnClosePopup();
    if (callback) {
        callback(result);
    }
}

void UIPopup_Respawn::Answer(int result) {
    if (std::function<void(int)> callback = std::exchange(callbackResult, nullptr)) {
        callback(result);
    }
}

}  // namespace gemfall
