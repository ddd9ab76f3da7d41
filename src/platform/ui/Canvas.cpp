/*
 * Registers the canvas with the engine's interface system while enabled, and computes the scale
 * from canvas units to window pixels.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace gemfall {

float Canvas::ComputeScale(glm::ivec2 windowSize, float userScale) {
    // At least 1, so an empty window gives no division by zero.
    const float width = static_cast<float>(std::max(windowSize.x, 1));
    const float height = static_cast<float>(std::max(windowSize.y, 1));
    const float referenceAspect = kReferenceResolution.x / kReferenceResolution.y;
    // Takes the smaller ratio, so the reference area fits at user scale 1: 2560×1080 gives
    // 1080/720 = 1.5, 1024×768 gives 1024/1280 = 0.8.
    const float base = width / height > referenceAspect ? height / kReferenceResolution.y
                                                        : width / kReferenceResolution.x;
    return base * userScale;
}

// Adds the component when it is missing, so a call can change the object.
RectTransform& Canvas::rectTransform() {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        return *rt;
    }
    return gameObject().AddComponent<RectTransform>();
}

void Canvas::Awake() {
    RectTransform& rt = rectTransform();
    rt.SetStretch();
}

void Canvas::OnEnable() {
    Engine::Current().ui().AddCanvas(*this);
}

void Canvas::OnDisable() {
    Engine::Current().ui().RemoveCanvas(*this);
}

}  // namespace gemfall
