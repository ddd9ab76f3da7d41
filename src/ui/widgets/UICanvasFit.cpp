#include "ui/widgets/UICanvasFit.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace gemfall {

float UICanvasFit::ScaleFor(glm::vec2 size) const {
    if (size.x <= 0.0f || size.y <= 0.0f || minimumSize.x <= 0.0f || minimumSize.y <= 0.0f) {
        return 1.0f;
    }
    return std::min({1.0f, size.x / minimumSize.x, size.y / minimumSize.y});
}

void UICanvasFit::Awake() {
    Fit();
}

// Before the interface is laid out, from the parent's rectangle of the last
// layout: a new window size reaches the content one frame later.
void UICanvasFit::LateUpdate() {
    Fit();
}

void UICanvasFit::Fit() {
    RectTransform* rect = gameObject().GetComponent<RectTransform>();
    const Transform* parent = transform().parent();
    const RectTransform* frame =
        parent != nullptr ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr || frame == nullptr) {
        return;
    }
    const glm::vec2 size = frame->rect().size;
    const float scale = ScaleFor(size);
    rect->anchorMin = glm::vec2(0.0f);
    rect->anchorMax = glm::vec2(1.0f);
    rect->pivot = glm::vec2(0.5f);
    rect->anchoredPosition = glm::vec2(0.0f);
    // Its own rectangle grows by the inverse of the scale, so once scaled it
    // covers the parent exactly.
    rect->sizeDelta = size * (1.0f / scale - 1.0f);
    transform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace gemfall
