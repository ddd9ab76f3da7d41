#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIEvent.h"

namespace gemfall {

class RectTransform;

// A value between minValue and maxValue picked by dragging along the slider
// or pressing where it should jump to. The fill stretches from the start to
// the value and the handle sits on it; both are moved through their anchors
// inside their parents, whose rectangle is the track.
class Slider : public Component, public PointerHandler {
public:
    enum class Direction : std::uint8_t { LeftToRight, BottomToTop };

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Slider>(*this); }

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Direction direction = Direction::LeftToRight;
    ObjectRef<RectTransform> fillRect;
    ObjectRef<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); tells the listeners when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    bool AcceptsPointerEvent(PointerEventType type) const override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateVisuals();
    // The track: the handle's parent, else the fill's parent, else the slider.
    RectTransform* Track() const;
    void MoveTo(glm::vec2 screenPoint);

    float value_ = 0.0f;
    // Where the handle was grabbed, so it does not jump under the finger.
    glm::vec2 grabOffset_{0.0f};
};

}  // namespace gemfall
