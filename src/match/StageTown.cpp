/*
 * Projects a point above the healer and one above the ability stand to the screen in LateUpdate
 * and passes both to the play view, if there is one.
 */
#include "match/StageTown.h"

#include "match/GamePlayManager.h"
#include "match/GamePlayView.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace gemfall {

namespace {
constexpr glm::vec3 kLabelLift{0.0f, 3.0f, 0.0f};
}

// Clone copies the references as they are, so they are translated here for the copy.
void StageTown::OnCloned(const CloneMap& map) {
    healer = map.Remap(healer);
    abilityHelper = map.Remap(abilityHelper);
}

void StageTown::LateUpdate() {
    const Camera* camera = Camera::main();
    if (camera == nullptr) {
        return;
    }
    // A missing object keeps its last screen point, which is still sent below.
    if (const GameObject* h = healer.Get()) {
        healerScreenPosition = camera->WorldToScreenPoint(h->transform().position() + kLabelLift);
    }
    if (const GameObject* a = abilityHelper.Get()) {
        abilityScreenPosition = camera->WorldToScreenPoint(a->transform().position() + kLabelLift);
    }
    GamePlayView* screen =
        GamePlayManager::IsInstance() ? GamePlayManager::instance()->view : nullptr;
    if (screen != nullptr) {
        // The vec2 conversion drops z; the view gets x and y alone.
        screen->SetTownUIPosition(glm::vec2(healerScreenPosition),
                                  glm::vec2(abilityScreenPosition));
    }
}

}  // namespace gemfall
