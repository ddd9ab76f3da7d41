/*
 * Shows a new grade with its badge and one of two buttons, and reports back when the player
 * leaves. SetInfo stores the caller's callback; OnClose and the back key both end in Answer, which
 * empties the stored callback before running it, so one opening is answered once.
 */
#include "ui/popups/UIPopup_LevelUp.h"

#include <string>
#include <utility>

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UIConfig.h"
#include "ui/widgets/ElementSteps.h"

namespace gemfall {

using namespace ElementSteps;

void UIPopup_LevelUp::OnCloned(const CloneMap& map) {
    buttonOK = map.Remap(buttonOK);
    buttonReward = map.Remap(buttonReward);
    gradeText = map.Remap(gradeText);
    LevelGrade = map.Remap(LevelGrade);
    LevelGradeSub = map.Remap(LevelGradeSub);
}

// The reward button is preferred while SetInfo has it showing; otherwise the keys start on OK.
GameObject* UIPopup_LevelUp::GetDefaultFocus() const {
    GameObject* reward = buttonReward.Get();
    return reward != nullptr && reward->activeSelf() ? reward : buttonOK.Get();
}

void UIPopup_LevelUp::SetInfo(int grade, bool isReward, std::function<void()> closePopup) {
    // Opened again before it was answered: the first caller still waits.
    Answer();
    if (Text* text = gradeText.Get()) {
        text->SetText(std::to_string(grade));
    }
    SetShown(buttonReward, isReward);
    SetShown(buttonOK, !isReward);
    if (const UIConfig* config = UIConfig::IsInstance() ? UIConfig::instance() : nullptr) {
        config->SetGradeBadge(LevelGrade.Get(), LevelGradeSub.Get(), grade);
    }
    // Stored only after the earlier caller was served; the other order would run the new callback
    // at once and lose the old one.
    closed = std::move(closePopup);
}

void UIPopup_LevelUp::OnClose() {
    PlayClickSound();
    OnClosePopup();
    Answer();
}

void UIPopup_LevelUp::OnBackKeyClosed() {
    Answer();
}

void UIPopup_LevelUp::Answer() {
    if (std::function<void()> callback = std::exchange(closed, nullptr)) {
        callback();
    }
}

}  // namespace gemfall
