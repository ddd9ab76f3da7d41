/*
 * Shows one stage as closed, locked or available and starts play when an available one is tapped.
 * InitItem stores the record and writes the name and picture; RefreshItem then compares the record
 * with the player's profile and switches the lock and the other marks. Those marks are also the
 * state that a tap is tested against, so RefreshItem must run again after the profile changes.
 */
#include "ui/popups/UIScrollItem_Stage.h"

#include <string>

#include "audio/SoundManager.h"
#include "core/UIMessageProcess.h"
#include "data/TableManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/widgets/ElementSteps.h"

namespace gemfall {

using namespace ElementSteps;

void UIScrollItem_Stage::OnCloned(const CloneMap& map) {
    stageName = map.Remap(stageName);
    stageImg = map.Remap(stageImg);
    stepInfo = map.Remap(stepInfo);
    unlockConditionDesc = map.Remap(unlockConditionDesc);
    comingSoon = map.Remap(comingSoon);
    Lock = map.Remap(Lock);
}

void UIScrollItem_Stage::Awake() {
    if (auto* button = gameObject().GetComponent<Button>()) {
        const ObjectRef<UIScrollItem_Stage> self(this);
        button->onClick.AddListener([self] {
            if (UIScrollItem_Stage* slot = self.Get()) {
                slot->OnSelect();
            }
        });
    }
}

void UIScrollItem_Stage::InitItem(int position, const TableStageInfo& stage) {
    stageNo = position;
    info = stage;
    if (Text* name = stageName.Get()) {
        name->SetText(info.Name);
    }
    // The source has to be set before this call; without it the image keeps the sprite it had.
    if (Image* picture = stageImg.Get(); picture != nullptr && pictureSource) {
        picture->sprite = pictureSource(info.IMG);
    }
}

void UIScrollItem_Stage::RefreshItem() {
    transform().SetLocalScale(glm::vec3(1.0f));
    // Cleared first because only the player's current stage writes it again below; other slots
    // would keep old progress.
    if (Text* progress = stepInfo.Get()) {
        progress->SetText("");
    }
    if (info.IsOpen != 1) {
        SetShown(unlockConditionDesc, false);
        SetShown(Lock, true);
        SetShown(comingSoon, true);
        return;
    }
    const UserDataManager* profile = UserDataManager::Registered();
    // Without a profile the current stage counts as 1: stage 1 is unlocked but shows no progress,
    // and stage 2 is locked.
    const int currentStageNo = profile != nullptr ? profile->GetCurrentStageNo() : 1;
    if (currentStageNo < info.StageNo) {
        SetShown(Lock, true);
        SetShown(unlockConditionDesc, true);
    } else {
        SetShown(Lock, false);
        SetShown(unlockConditionDesc, false);
        if (info.StageNo == currentStageNo && profile != nullptr) {
            if (Text* progress = stepInfo.Get()) {
                // At step 3 of 10 this reads 3/10.
                progress->SetText(
                    std::to_string(profile->GetCurrentStageStep()) + "/" +
                    std::to_string(TableManager::instance().GetStageStepCount(info.StageNo)));
            }
        }
    }
    SetShown(comingSoon, false);
}

// Reads the widgets, not the record, so the answer is as fresh as the last RefreshItem.
bool UIScrollItem_Stage::IsAvailable() const {
    return !IsActive(Lock) && !IsActive(comingSoon);
}

void UIScrollItem_Stage::OnSelect() {
    if (!IsAvailable()) {
        return;
    }
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayButtonClick();
    }
    if (UIMessageProcess* bus = UIMessageProcess::instance()) {
        // Sends the record's number, not the stageNo field, which is the position in the list.
        bus->ProcessMessage({UIMessageDefine::StartPlay, info.StageNo});
    }
}

}  // namespace gemfall
