#pragma once

#include <memory>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class GameObject;

// Between two steps of a stage: the steps played and still to play, an
// arrow at the next one, and Next, which leads to the town.
class UIPopupStageNextStep final : public UIPopup {
public:
    // Seconds before Next is offered.
    static constexpr float kNextDelay = 1.0f;

    // One marker of each kind per step, all of the same length.
    std::vector<ObjectRef<GameObject>> stageReady;
    std::vector<ObjectRef<GameObject>> stageClear;
    std::vector<ObjectRef<GameObject>> arrowIcon;
    ObjectRef<GameObject> buttonNext;
    // The ground each step's markers stand on, one per step.
    std::vector<ObjectRef<GameObject>> stepFrames;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopupStageNextStep>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    // `step`: the step about to be played, from 1.
    void Open(int step);
    // Hides the markers past the stage's last step (the pop-up has markers
    // for the longest stage).
    void ShowStepCount(int stepCount);
    RoutineHandle ShowWait(float time, std::function<void()> callback);
    void OnNext();
    // The match waits for Next: closing the pop-up any other way would leave
    // the player between steps for ever.
    bool RefusesBackKey() const override { return true; }
    GameObject* GetDefaultFocus() const override;

protected:
    void Awake() override;

private:
    Routine Wait(float time, std::function<void()> callback);
};

}  // namespace gemfall
