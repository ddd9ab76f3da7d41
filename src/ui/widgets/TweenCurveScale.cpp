#include "ui/widgets/TweenCurveScale.h"

#include <glm/common.hpp>

#include "platform/CloneMap.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace gemfall {

void TweenCurveScale::Awake() {
    if (!target) {
        target = ObjectRef<GameObject>(&gameObject());
    }
}

void TweenCurveScale::OnCloned(const CloneMap& map) {
    target = map.Remap(target);
}

void TweenCurveScale::Rollback() {
    if (Transform* node = target ? &target->transform() : nullptr) {
        node->SetLocalScale(origin);
    }
}

void TweenCurveScale::OnUpdate(float factor) {
    if (Transform* node = target ? &target->transform() : nullptr) {
        node->SetLocalScale(glm::mix(From, To, glm::clamp(factor, 0.0f, 1.0f)));
    }
}

bool TweenCurveScale::OnPlay() {
    const Transform* node = target ? &target->transform() : nullptr;
    if (node == nullptr) {
        return false;
    }
    origin = node->localScale();
    return true;
}

}  // namespace gemfall
