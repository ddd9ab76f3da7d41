#include "ui/widgets/TweenCurveScreenPositionUI.h"

#include <glm/common.hpp>

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace gemfall {

void TweenCurveScreenPositionUI::Awake() {
    if (!target) {
        target = ObjectRef<GameObject>(&gameObject());
    }
}

void TweenCurveScreenPositionUI::OnCloned(const CloneMap& map) {
    target = map.Remap(target);
    camera = map.Remap(camera);
}

// Only the target is kept at Play: a screen point has no origin to go back to.
void TweenCurveScreenPositionUI::Rollback() {}

void TweenCurveScreenPositionUI::OnUpdate(float factor) {
    Transform* node = target ? &target->transform() : nullptr;
    const Camera* view = camera.Get();
    if (node != nullptr && view != nullptr) {
        node->SetPosition(
            view->ScreenToWorldPoint(glm::mix(From, To, glm::clamp(factor, 0.0f, 1.0f))));
    }
}

bool TweenCurveScreenPositionUI::OnPlay() {
    return target.Get() != nullptr;
}

}  // namespace gemfall
