/*
 * Shows how far a stage has come and leads on to the next step. Open sets the markers for the
 * coming step and offers Next after a delay; ShowStepCount, called after it, trims the row to the
 * stage's length and centres it. OnNext closes the pop-up and lets the match go on.
 */
#include "ui/popups/UIPopupStageNextStep.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "audio/SoundManager.h"
#include "match/GamePlayManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/ElementSteps.h"

namespace gemfall {

using namespace ElementSteps;

void UIPopupStageNextStep::OnCloned(const CloneMap& map) {
    for (auto* list : {&stageReady, &stageClear, &arrowIcon, &stepFrames}) {
        for (ObjectRef<GameObject>& marker : *list) {
            marker = map.Remap(marker);
        }
    }
    buttonNext = map.Remap(buttonNext);
}

GameObject* UIPopupStageNextStep::GetDefaultFocus() const {
    return buttonNext.Get();
}

void UIPopupStageNextStep::Awake() {
    SetShown(buttonNext, false);
}

void UIPopupStageNextStep::Open(int step) {
    SetShown(buttonNext, false);
    // Steps count from 1, indices from 0. For step 2 of 5 the arrow stands at index 1, index 0
    // shows as cleared and 1 to 4 as ready. The size checks allow for shorter arrow and clear
    // lists.
    for (std::size_t i = 0; i < stageReady.size(); ++i) {
        const int index = static_cast<int>(i);
        if (i < arrowIcon.size()) {
            SetShown(arrowIcon[i], index == step - 1);
        }
        const bool cleared = index < step - 1;
        if (i < stageClear.size()) {
            SetShown(stageClear[i], cleared);
        }
        SetShown(stageReady[i], !cleared);
    }
    // The routine gets its own reference to the button and does not touch the pop-up itself.
    const ObjectRef<GameObject> next = buttonNext;
    ShowWait(kNextDelay, [next] { SetShown(next, true); });
}

void UIPopupStageNextStep::ShowStepCount(int stepCount) {
    for (auto* list : {&stageReady, &stageClear, &arrowIcon}) {
        // A negative count is taken as 0, as the cast would otherwise turn it into a huge index
        // and hide nothing.
        for (std::size_t i = static_cast<std::size_t>(std::max(stepCount, 0)); i < list->size();
             ++i) {
            SetShown((*list)[i], false);
        }
    }
    // Each marker's frame stands for a step; past the last there is none,
    // and the steps there are stand in the middle, as far apart as laid out.
    float spacing = 0.0f;
    // Read from the first two frames as they stand now. Centring keeps neighbours equally far
    // apart, so a second call finds the same spacing. Left at 0, the frames are not moved.
    if (stepFrames.size() >= 2 && stepFrames[0] && stepFrames[1]) {
        const auto* first = stepFrames[0]->GetComponent<RectTransform>();
        const auto* second = stepFrames[1]->GetComponent<RectTransform>();
        if (first != nullptr && second != nullptr) {
            spacing = second->anchoredPosition.x - first->anchoredPosition.x;
        }
    }
    // With 3 steps `middle` is 1 and a spacing of 100 gives x = -100, 0, 100; with 4 it is 1.5,
    // giving -150, -50, 50, 150.
    const float middle = static_cast<float>(std::max(stepCount, 1) - 1) * 0.5f;
    for (std::size_t i = 0; i < stepFrames.size(); ++i) {
        SetShown(stepFrames[i], static_cast<int>(i) < stepCount);
        if (GameObject* frame = stepFrames[i].Get(); frame != nullptr && spacing != 0.0f) {
            if (auto* rect = frame->GetComponent<RectTransform>()) {
                rect->anchoredPosition.x = (static_cast<float>(i) - middle) * spacing;
            }
        }
    }
}

RoutineHandle UIPopupStageNextStep::ShowWait(float time, std::function<void()> callback) {
    return StartRoutine(Wait(time, std::move(callback)));
}

Routine UIPopupStageNextStep::Wait(float time, std::function<void()> callback) {
    co_await WaitSeconds(time);
    if (callback) {
        callback();
    }
}

void UIPopupStageNextStep::OnNext() {
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayButtonClick();
    }
    // Closed first, so that the next step does not start with this pop-up still on the stack.
    OnClosePopup();
    if (GamePlayManager::IsInstance()) {
        GamePlayManager::instance()->RunNextStep();
    }
}

}  // namespace gemfall
