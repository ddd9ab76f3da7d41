/*
 * Blends a rectangle's anchored position between From and To. OnPlay saves the position it finds
 * for Rollback; without a rectangle it returns false and nothing is written.
 */
#include "ui/widgets/TweenCurveUIPosition.h"

#include <glm/common.hpp>

#include "platform/CloneMap.h"
#include "platform/GameObject.h"

namespace gemfall {

void TweenCurveUIPosition::Awake() {
    if (!target) {
        target = ObjectRef<RectTransform>(gameObject().GetComponent<RectTransform>());
    }
}

void TweenCurveUIPosition::OnCloned(const CloneMap& map) {
    target = map.Remap(target);
}

void TweenCurveUIPosition::Rollback() {
    if (RectTransform* rect = target.Get()) {
        rect->anchoredPosition = origin;
    }
}

void TweenCurveUIPosition::OnUpdate(float factor) {
    if (RectTransform* rect = target.Get()) {
        // From x 0 to 100, a factor of 0.25 gives 25, and 1.3 is held at 1 and gives 100.
        rect->anchoredPosition = glm::mix(From, To, glm::clamp(factor, 0.0f, 1.0f));
    }
}

bool TweenCurveUIPosition::OnPlay() {
    const RectTransform* rect = target.Get();
    if (rect == nullptr) {
        return false;
    }
    origin = rect->anchoredPosition;
    return true;
}

}  // namespace gemfall
