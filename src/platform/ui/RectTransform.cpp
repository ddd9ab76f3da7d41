/*
 * Computes an element's rectangle from its anchors, pivot and sizeDelta, and maps it to window
 * pixels. SetParentFrame stores the parent's rectangle and map, and the queries work from these on
 * each call, so a changed field counts at once but a changed parent only after the next
 * SetParentFrame. Both directions of conversion go through ChildMap.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/core/GameObject.h"

namespace gemfall {

// Solves rect()'s size formula for sizeDelta: under a parent 300 wide, anchors 0 and 1 and a size
// of 200 give -100.
void RectTransform::SetSize(glm::vec2 size) {
    sizeDelta = size - (anchorMax - anchorMin) * parentRect_.size;
}

void RectTransform::SetStretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

glm::vec2 RectTransform::PivotPoint() const {
    const glm::vec2 lower = parentRect_.min + anchorMin * parentRect_.size;
    const glm::vec2 upper = parentRect_.min + anchorMax * parentRect_.size;
    return lower + (upper - lower) * pivot + anchoredPosition;
}

glm::vec2 RectTransform::OwnScale() const {
    const glm::vec3& s = transform().localScale();
    return {s.x, s.y};
}

UIRect RectTransform::rect() const {
    const glm::vec2 size = (anchorMax - anchorMin) * parentRect_.size + sizeDelta;
    return {PivotPoint() - size * pivot, size};
}

UIRect RectTransform::screenRect() const {
    const UIRect local = rect();
    const glm::vec2 a = LocalToScreen(local.min);
    const glm::vec2 b = LocalToScreen(local.max());
    // A negative scale swaps the corners, so they are sorted to keep the size from going negative.
    const glm::vec2 lo = glm::min(a, b);
    return {lo, glm::max(a, b) - lo};
}

void RectTransform::ChildMap(glm::vec2& offset, glm::vec2& scale) const {
    const glm::vec2 s = OwnScale();
    // Scaling about the pivot P is P + s * (p - P), so P * (1 - s) joins the offset: with P = 100
    // and s = 0.5, 50 + 0.5 * 100 leaves the pivot at 100.
    offset = mapOffset_ + mapScale_ * PivotPoint() * (glm::vec2(1.0f) - s);
    scale = mapScale_ * s;
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    glm::vec2 offset;
    glm::vec2 scale;
    ChildMap(offset, scale);
    return offset + scale * local;
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    glm::vec2 offset;
    glm::vec2 scale;
    ChildMap(offset, scale);
    // Keeps the division finite for an element scaled to zero.
    const auto safe = [](float v) { return std::abs(v) < 1e-6f ? 1e-6f : v; };
    return (screenPoint - offset) / glm::vec2(safe(scale.x), safe(scale.y));
}

glm::vec2 RectTransform::screenScale() const {
    glm::vec2 offset;
    glm::vec2 scale;
    ChildMap(offset, scale);
    return scale;
}

void RectTransform::SetParentFrame(const UIRect& parentRect, glm::vec2 mapOffset,
                                   glm::vec2 mapScale, float canvasScale) {
    parentRect_ = parentRect;
    mapOffset_ = mapOffset;
    mapScale_ = mapScale;
    canvasScale_ = canvasScale;
    laidOut_ = true;
}

}  // namespace gemfall
