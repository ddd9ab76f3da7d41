/*
 * Moves the content's anchoredPosition by drags, the wheel and a per-frame glide. The pointer
 * handlers place the content directly; LateUpdate then springs or glides it when no drag is on,
 * measures a drag's speed for the glide that follows, and reports movement. CalculateOffset is the
 * shared edge test: Clamped content takes its correction in full, Elastic content is softened past
 * the edge and sprung back.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace gemfall {
namespace {

// Overstretch of elastic content: it follows the finger less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // Nears viewSize but never reaches it: in a view of 100, an overstretch of 100 gives 100 * (1
    // - 1 / 1.55), about 35.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// Critically damped spring towards the target. `speed` goes in and out, so the caller has to hand
// the same value back next frame; the polynomial stands in for an exponential decay.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    return target + (change + temp) * decay;
}

}  // namespace

bool ScrollRect::AcceptsPointerEvent(PointerEventType type) const {
    return type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
           type == PointerEventType::EndDrag || type == PointerEventType::Scroll;
}

void ScrollRect::Awake() {
    if (RectTransform* view = View()) {
        view->clipsChildren = true;
    }
}

void ScrollRect::OnCloned(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* view = viewport.Get()) {
        return view;
    }
    return gameObject().GetComponent<RectTransform>();
}

// `delta` is a move not yet made, so a caller can test a place before taking it. The two rects are
// compared as they stand, so they have to share one coordinate system.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (c == nullptr || v == nullptr || movementType == MovementType::Unrestricted) {
        return offset;
    }
    const UIRect view = v->rect();
    UIRect bounds = c->rect();
    bounds.min += delta;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
            continue;
        }
        const float viewMin = view.min[axis];
        const float viewMax = view.max()[axis];
        float contentMin = bounds.min[axis];
        float contentMax = contentMin + bounds.size[axis];
        // Content smaller than the view keeps to its start: the left, or the top.
        if (bounds.size[axis] < view.size[axis]) {
            const float want = axis == 0 ? viewMin - contentMin : viewMax - contentMax;
            offset[axis] = want;
            continue;
        }
        // Content at least as large as the view can leave a gap at one end only. In a view from 0
        // to 100, content 300 wide gets -20 with its left edge at 20, and 50 with it at -250.
        if (contentMin > viewMin) {
            offset[axis] = viewMin - contentMin;
        } else if (contentMax < viewMax) {
            offset[axis] = viewMax - contentMax;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    if (!horizontal) {
        position.x = c->anchoredPosition.x;
    }
    if (!vertical) {
        position.y = c->anchoredPosition.y;
    }
    c->anchoredPosition = position;
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (c == nullptr || v == nullptr) {
        return;
    }
    velocity_ = glm::vec2(0.0f);
    dragging_ = true;
    // Taken in the view's coordinates, which stay put while the content moves. Each OnDrag counts
    // from this start, so rounding does not add up over a drag.
    pointerStart_ = v->ScreenToLocal(data.position);
    contentStart_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!dragging_ || c == nullptr || v == nullptr) {
        return;
    }
    const glm::vec2 pointer = v->ScreenToLocal(data.position);
    glm::vec2 position = contentStart_ + (pointer - pointerStart_);
    const glm::vec2 offset = CalculateOffset(position - c->anchoredPosition);
    if (movementType != MovementType::Unrestricted) {
        position += offset;
    }
    if (movementType == MovementType::Elastic) {
        // Past the edge the content trails the finger, less the further it goes.
        const UIRect view = v->rect();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                // The position is at the edge by now and `offset` points back inside, so
                // subtracting goes outwards: an offset of -100 in a view of 100 leaves the content
                // about 35 past its left edge.
                position[axis] -= RubberDelta(offset[axis], view.size[axis]);
            }
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& /*data*/) {
    // velocity_ stays as it is, and LateUpdate glides on from it.
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& data) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    glm::vec2 delta = data.scrollDelta;
    // A wheel on a horizontal-only view scrolls it sideways.
    if (horizontal && !vertical && delta.x == 0.0f) {
        delta.x = -delta.y;
        delta.y = 0.0f;
    }
    // The wheel turned up shows what is above: the content goes down.
    glm::vec2 position = c->anchoredPosition + glm::vec2(delta.x, -delta.y) * scrollSensitivity;
    if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - c->anchoredPosition);
    }
    velocity_ = glm::vec2(0.0f);
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    // Before a layout the parent's rectangle is empty, and edges worked out from it would misplace
    // the content.
    if (c == nullptr || !c->laidOut()) {
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!dragging_ && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            // Gliding elastic content comes here once it has passed an edge, and takes its speed
            // into the spring.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            elasticity, dt);
                if (std::abs(speed) < 1.0f) {
                    speed = 0.0f;
                }
                velocity_[axis] = speed;
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: at a rate of 0.135,
                // a speed of 1000 falls to 135 after one second, however many frames that took.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1.0f) {
                    velocity_[axis] = 0.0f;
                }
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            const glm::vec2 fix = CalculateOffset(position - c->anchoredPosition);
            position += fix;
            for (int axis = 0; axis < 2; ++axis) {
                if (fix[axis] != 0.0f) {
                    velocity_[axis] = 0.0f;
                }
            }
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f && hasPrevious_) {
        const glm::vec2 newVelocity = (c->anchoredPosition - previousPosition_) / dt;
        // Blending over several frames evens out a jerky one, and lets a finger held still before
        // release lose its speed. At dt = 0.02 the new speed counts for a fifth.
        velocity_ = glm::mix(velocity_, newVelocity, std::min(dt * 10.0f, 1.0f));
    }
    // Compared once per frame, so several drag events give one call, and moves made by other code
    // are seen too. The first pass only records the position.
    if (hasPrevious_ && c->anchoredPosition != previousPosition_) {
        onValueChanged.Invoke(normalizedPosition());
    }
    // Stored after the listeners ran, so a move they make here is neither reported nor measured as
    // speed next frame.
    previousPosition_ = c->anchoredPosition;
    hasPrevious_ = true;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (c == nullptr || v == nullptr) {
        return glm::vec2(0.0f);
    }
    const UIRect view = v->rect();
    const UIRect bounds = c->rect();
    glm::vec2 result{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float room = bounds.size[axis] - view.size[axis];
        if (room <= 0.0f) {
            result[axis] = axis == 0 ? 0.0f : 1.0f;
            continue;
        }
        // Content 300 wide in a view of 100 has a room of 200; with its left edge 50 before the
        // view's, the result is 0.25. Overstretched content gives values outside 0 to 1.
        result[axis] = (view.min[axis] - bounds.min[axis]) / room;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (c == nullptr || v == nullptr) {
        return;
    }
    const UIRect view = v->rect();
    const UIRect bounds = c->rect();
    glm::vec2 anchored = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        const float room = bounds.size[axis] - view.size[axis];
        if (room <= 0.0f) {
            continue;
        }
        // Inverse of normalizedPosition: 0.25 of a room of 200 wants the edge 50 before the
        // view's. The rect moves one for one with anchoredPosition, so the difference is simply
        // added.
        const float wantMin = view.min[axis] - std::clamp(position[axis], 0.0f, 1.0f) * room;
        anchored[axis] += wantMin - bounds.min[axis];
    }
    velocity_ = glm::vec2(0.0f);
    SetContentPosition(anchored);
}

}  // namespace gemfall
