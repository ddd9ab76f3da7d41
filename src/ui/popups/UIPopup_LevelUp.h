#pragma once

#include <functional>
#include <memory>

#include "platform/core/ObjectRef.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class GameObject;
class Image;
class Text;

// The player's grade went up: the new grade and its badge, with OK, or with
// the reward button when the grade unlocked fighters.
class UIPopup_LevelUp final : public UIPopup {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_LevelUp>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    ObjectRef<GameObject> buttonOK;
    ObjectRef<GameObject> buttonReward;
    ObjectRef<Text> gradeText;
    ObjectRef<Image> LevelGrade;
    ObjectRef<Image> LevelGradeSub;
    std::function<void()> closed;

    void SetInfo(int grade, bool isReward, std::function<void()> closePopup);
    void OnClose();
    // The back key is its OK: the result's play-out waits for the answer.
    void OnBackKeyClosed() override;
    GameObject* GetDefaultFocus() const override;

private:
    void Answer();
};

}  // namespace gemfall
