/*
 * Decides when the rating offer is due and carries out the player's choice to review: it tries the
 * store page, closes itself and marks the profile.
 */
#include "ui/popups/UIPopup_Rate.h"

#include "platform/core/Application.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "profile/UserDataManager.h"

namespace gemfall {

void UIPopup_Rate::OnCloned(const CloneMap& map) {
    reviewButton = map.Remap(reviewButton);
}

GameObject* UIPopup_Rate::GetDefaultFocus() const {
    return reviewButton.Get();
}

bool UIPopup_Rate::IsDue(int reviewState, int currentStageNo, bool victory) {
    return reviewState == 0 && victory && (currentStageNo == 2 || currentStageNo == 4);
}

void UIPopup_Rate::OnReview() {
    PlayClickSound();
    if (storePageUrl.empty() || !Application::OpenURL(storePageUrl)) {
        Log::Info("The store page could not be opened");
    }
    OnClosePopup();
    if (UserDataManager* profile = UserDataManager::Registered()) {
        // State 1 fails the reviewState == 0 test in IsDue, so the offer is not due again.
        profile->SetReviewState(1);
    }
}

}  // namespace gemfall
