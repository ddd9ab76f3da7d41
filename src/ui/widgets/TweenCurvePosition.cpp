#include "ui/widgets/TweenCurvePosition.h"

#include <glm/common.hpp>

#include "platform/CloneMap.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace gemfall {

void TweenCurvePosition::Awake() {
    if (!target) {
        target = ObjectRef<GameObject>(&gameObject());
    }
}

void TweenCurvePosition::OnCloned(const CloneMap& map) {
    target = map.Remap(target);
}

void TweenCurvePosition::Rollback() {
    if (Transform* node = target ? &target->transform() : nullptr) {
        Place(*node, origin);
    }
}

void TweenCurvePosition::OnUpdate(float factor) {
    if (Transform* node = target ? &target->transform() : nullptr) {
        Place(*node, glm::mix(From, To, glm::clamp(factor, 0.0f, 1.0f)));
    }
}

bool TweenCurvePosition::OnPlay() {
    const Transform* node = target ? &target->transform() : nullptr;
    if (node == nullptr) {
        return false;
    }
    origin = isLocal ? node->localPosition() : node->position();
    return true;
}

void TweenCurvePosition::Place(Transform& node, const glm::vec3& at) const {
    if (isLocal) {
        node.SetLocalPosition(at);
    } else {
        node.SetPosition(at);
    }
}

}  // namespace gemfall
