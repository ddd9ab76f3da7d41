/*
 * Swaps the one loaded stage for another. Both loaders first tear down what is there, then check
 * their template, and Load makes a copy under this object and records its StageInfo in
 * selectStage. A failed check therefore leaves no stage at all, not the previous one.
 */
#include "match/StageList.h"

#include "match/StageInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace gemfall {

// The gems go back to the pool first, while the StageInfo that lists them still exists.
void StageList::DestroyLoaded() {
    if (StageInfo* loaded = selectStage.Get()) {
        loaded->ClearStage();
    }
    selectStage.Reset();
    // At once, so that the next stage's colliders never share a frame with
    // the old ones.
    while (transform().childCount() > 0) {
        // The loop ends only because each child is gone at once; a delayed destroy would leave the
        // count unchanged.
        Object::DestroyImmediate(transform().GetChild(transform().childCount() - 1).gameObject());
    }
}

StageInfo* StageList::Load(const GameObject& stageTemplate) {
    GameObject& stage = Object::Instantiate(stageTemplate, &transform());
    stage.transform().SetLocalPosition(glm::vec3(0.0f));
    stage.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    stage.SetActive(true);
    StageInfo* info = stage.GetComponent<StageInfo>();
    // The copy stays in the scene even so, with selectStage empty. The next DestroyLoaded still
    // removes it, since that goes by children.
    if (info == nullptr) {
        Log::Error("Stage template ", stageTemplate.name(), " has no StageInfo");
    }
    selectStage = ObjectRef<StageInfo>(info);
    return info;
}

StageInfo* StageList::LoadStage(int stageIndex) {
    DestroyLoaded();
    if (!IsStageInfo(stageIndex)) {
        Log::Error("LoadStage: no arena ", stageIndex, " (", stageList.size(), " arenas)");
        return nullptr;
    }
    // The check above makes the subtraction valid: index 1 reads element 0.
    const GameObject* stageTemplate = stageList[static_cast<std::size_t>(stageIndex - 1)].Get();
    if (stageTemplate == nullptr) {
        Log::Error("LoadStage: arena ", stageIndex, " has no template");
        return nullptr;
    }
    return Load(*stageTemplate);
}

StageInfo* StageList::LoadTownStage() {
    DestroyLoaded();
    const GameObject* town = stageTown.Get();
    if (town == nullptr) {
        Log::Error("LoadTownStage: there is no town template");
        return nullptr;
    }
    return Load(*town);
}

void StageList::ClearStage() {
    DestroyLoaded();
}

}  // namespace gemfall
