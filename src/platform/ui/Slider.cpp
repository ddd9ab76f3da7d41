/*
 * Holds a value within a range and shows it through the anchors of a fill and a handle. A press or
 * drag becomes a fraction of the track in MoveTo, then a value in SetNormalizedValue, and ends in
 * Set, which clamps, redraws and notifies. OnEnable clamps and redraws without telling the
 * listeners. grabOffset_ is set by the press and read by the drags after it.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace gemfall {

// Taking the drag events keeps a scroll view around the slider from getting them.
bool Slider::AcceptsPointerEvent(PointerEventType type) const {
    return type == PointerEventType::Down || type == PointerEventType::BeginDrag ||
           type == PointerEventType::Drag || type == PointerEventType::EndDrag;
}

float Slider::Clamp(float value) const {
    // The range may run backwards, and std::clamp needs its bounds in order.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    const float next = Clamp(value);
    const bool changed = next != value_;
    value_ = next;
    // Redrawn even for an equal value, and before the listeners run, so they find the pieces in
    // place.
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(value_);
    }
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) {
        return 0.0f;
    }
    // Works for a backward range too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::OnEnable() {
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::OnCloned(const CloneMap& map) {
    fillRect = map.Remap(fillRect);
    handleRect = map.Remap(handleRect);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = direction == Direction::LeftToRight ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin[axis] = 0.0f;
        fill->anchorMax[axis] = n;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin[axis] = n;
        handle->anchorMax[axis] = n;
    }
}

// The pieces' anchors are fractions of their parent's rectangle, so that parent is what a pointer
// has to be measured against.
RectTransform* Slider::Track() const {
    for (RectTransform* piece : {handleRect.Get(), fillRect.Get()}) {
        if (piece != nullptr && piece->transform().parent() != nullptr) {
            if (auto* track =
                    piece->transform().parent()->gameObject().GetComponent<RectTransform>()) {
                return track;
            }
        }
    }
    return gameObject().GetComponent<RectTransform>();
}

void Slider::MoveTo(glm::vec2 screenPoint) {
    const RectTransform* track = Track();
    if (track == nullptr) {
        return;
    }
    const UIRect area = track->screenRect();
    const int axis = direction == Direction::LeftToRight ? 0 : 1;
    if (area.size[axis] <= 0.0f) {
        return;
    }
    // On a track from 200 to 600 pixels, a pointer at 310 that grabbed the handle 10 past its
    // centre gives 100 / 400 = 0.25.
    const float t = (screenPoint[axis] - grabOffset_[axis] - area.min[axis]) / area.size[axis];
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    if (!interactable) {
        return;
    }
    // Cleared first, as MoveTo subtracts it and the last drag's grab would shift this press.
    grabOffset_ = glm::vec2(0.0f);
    RectTransform* handle = handleRect.Get();
    if (handle != nullptr && handle->laidOut() && handle->ContainsScreenPoint(data.position)) {
        // Pressed on the handle: keep the grab point under the finger.
        grabOffset_ = data.position - handle->screenRect().center();
        return;
    }
    MoveTo(data.position);
}

void Slider::OnBeginDrag(const PointerEventData& data) {
    OnDrag(data);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (interactable) {
        MoveTo(data.position);
    }
}

}  // namespace gemfall
