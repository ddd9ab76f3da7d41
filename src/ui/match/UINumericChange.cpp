/*
 * Shows a number that reaches a new value in two steps: part of the way for kCountTime of real
 * time, then the value itself.
 */
#include "ui/match/UINumericChange.h"

#include <string>

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace gemfall {

void UINumericChange::Awake() {
    Show(0);
}

void UINumericChange::SetNumber(int n) {
    if (n == shown_) {
        return;
    }
    // A count still running would write its own numbers over the new one.
    count_.Stop();
    target_ = n;
    if (!gameObject().activeInHierarchy()) {
        Show(n);
        return;
    }
    count_ = StartRoutine(Count(shown_, n));
}

Routine UINumericChange::Count(int from, int to) {
    const double start = Time::unscaledTime();
    while (Time::unscaledTime() - start < kCountTime) {
        // kCountStep is constant, so the text holds one number in between: from 100 to 200 it
        // reads 120 for 0.2 seconds, then 200.
        Show(static_cast<int>(static_cast<float>(from) +
                              kCountStep * static_cast<float>(to - from)));
        co_await WaitRealtime(1.0f / 60.0f);
    }
    Show(to);
}

void UINumericChange::Show(int number) {
    shown_ = number;
    if (Text* text = textField.Get()) {
        text->SetText(std::to_string(number));
    }
}

void UINumericChange::OnCloned(const CloneMap& map) {
    textField = map.Remap(textField);
}

}  // namespace gemfall
