#pragma once

#include <functional>
#include <memory>

#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class GameObject;
class Slider;
class Text;

// The offer to come back after falling: watch a rewarded advertisement
// while a gauge runs down for three seconds of game time. It answers once:
// 1 the advertisement was watched to its reward, 0 the gauge ran out, -1
// the player declined (Cancel or the back key). An advertisement that gave
// nothing says so and lets the gauge run on, so the player may try again
// or let it lapse. The fight goes on behind it until OK.
class UIPopup_Respawn final : public UIPopup {
public:
    static constexpr float kGaugeSeconds = 3.0f;
    static constexpr float kGaugeStep = 1.0f / 60.0f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_Respawn>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    ObjectRef<GameObject> typeGem;
    ObjectRef<GameObject> typeADS;
    ObjectRef<Slider> waitGauge;
    ObjectRef<Text> gemAmount;
    // Shown after an advertisement that gave nothing.
    ObjectRef<GameObject> failureNotice;
    // The watch button, where the keys start.
    ObjectRef<GameObject> okButton;
    // 1 advertisement, 2 gems.
    int openType = 1;
    std::function<void(int)> callbackResult;
    RoutineHandle gaugeCo;

    void Open(int type, int amount, std::function<void(int)> callback);
    void OnOK();
    void OnCancel();
    // The match has moved on (the step ended): closed without an answer.
    void Withdraw();

    void ClosePopup() override;
    // Not while the advertisement is on its way: its answer is owed first.
    bool RefusesBackKey() const override { return waiting_; }
    void OnBackKeyClosed() override;
    GameObject* GetDefaultFocus() const override;

    bool isWaitingForAdvertisement() const { return waiting_; }
    float elapsed() const { return elapsed_; }

private:
    Routine ShowGauge();
    void OnAdvertisement(int result);
    // Closes the pop-up, then answers.
    void Finish(int result);
    void Answer(int result);

    bool waiting_ = false;
    // Game-clock seconds the gauge has run, kept over a failed advertisement.
    float elapsed_ = 0.0f;
};

}  // namespace gemfall
