/*
 * Turns a node's local rotation between two sets of Euler angles. OnPlay saves the rotation it
 * finds and Rollback restores it; without a target OnPlay returns false and the others write
 * nothing.
 */
#include "ui/widgets/TweenCurveRotation.h"

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gemfall {

void TweenCurveRotation::Awake() {
    if (!target) {
        target = ObjectRef<GameObject>(&gameObject());
    }
}

void TweenCurveRotation::OnCloned(const CloneMap& map) {
    target = map.Remap(target);
}

void TweenCurveRotation::Rollback() {
    if (Transform* node = target ? &target->transform() : nullptr) {
        node->SetLocalRotation(origin);
    }
}

void TweenCurveRotation::OnUpdate(float factor) {
    if (Transform* node = target ? &target->transform() : nullptr) {
        const glm::quat from(glm::radians(From));
        const glm::quat to(glm::radians(To));
        // slerp takes the shorter arc: From 0 to To 270 about one axis turns 90 degrees the other
        // way.
        node->SetLocalRotation(glm::slerp(from, to, glm::clamp(factor, 0.0f, 1.0f)));
    }
}

bool TweenCurveRotation::OnPlay() {
    const Transform* node = target ? &target->transform() : nullptr;
    if (node == nullptr) {
        return false;
    }
    origin = node->localRotation();
    return true;
}

}  // namespace gemfall
