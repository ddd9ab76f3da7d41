#pragma once

#include <memory>
#include <vector>

#include "core/SceneSingleton.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;
class StageInfo;

// Owns the stage templates and the one stage loaded from them, which lives as
// the only child of this object.
class StageList final : public SceneSingleton<StageList> {
public:
    ObjectRef<GameObject> stageTown;
    // Stage index n is element n - 1; an empty slot is an arena that failed
    // to build.
    std::vector<ObjectRef<GameObject>> stageList;
    ObjectRef<StageInfo> selectStage;

    // Loads arena `stageIndex` (1-based) and returns its StageInfo; null,
    // with no stage loaded, outside the templates or for an empty slot.
    StageInfo* LoadStage(int stageIndex);
    StageInfo* LoadTownStage();
    // Gives the loaded stage's gems back and destroys it.
    void ClearStage();
    StageInfo* GetCurrentStage() const { return selectStage.Get(); }
    bool IsStageInfo(int stageNo) const {
        return stageNo >= 1 && stageNo <= static_cast<int>(stageList.size());
    }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<StageList>(*this); }

private:
    void DestroyLoaded();
    StageInfo* Load(const GameObject& stageTemplate);
};

}  // namespace gemfall
