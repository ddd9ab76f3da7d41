#pragma once

#include <memory>
#include <string>

#include "platform/core/ObjectRef.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class GameObject;

// Asks the player for a review after the stages that earn one. Review opens
// the game's store page and is never asked again; closing it any other way
// asks again after the next such stage.
class UIPopup_Rate final : public UIPopup {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_Rate>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    ObjectRef<GameObject> reviewButton;
    // The game's store page (set by the scene from the build settings).
    std::string storePageUrl;

    // Whether the rate pop-up is owed on the way back to the lobby: not yet
    // reviewed, the stage just completed, and the furthest stage now 2 or 4.
    static bool IsDue(int reviewState, int currentStageNo, bool victory);

    void OnReview();
    GameObject* GetDefaultFocus() const override;
};

}  // namespace gemfall
