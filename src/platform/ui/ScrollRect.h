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

// A view onto content larger than itself: drag or turn the wheel to move the
// content, which glides on with inertia after a drag and stays inside the
// viewport's edges (or springs back to them). The viewport clips the content.
class ScrollRect : public Component, public PointerHandler {
public:
    enum class MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ScrollRect>(*this);
    }

    ObjectRef<RectTransform> content;
    // The scroll rect's own rectangle when unset.
    ObjectRef<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    // Time, in seconds, elastic content takes to spring back.
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed left after one second.
    float decelerationRate = 0.135f;
    // Canvas units per wheel notch.
    float scrollSensitivity = 40.0f;
    // Normalised position whenever the content moved (lists recycle items on it).
    UIEvent<glm::vec2> onValueChanged;

    // 0 at the left/bottom, 1 at the right/top, per axis.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    glm::vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool isDragging() const { return dragging_; }

    bool AcceptsPointerEvent(PointerEventType type) const override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    RectTransform* View() const;
    // How far the content must move to stay inside the view, after moving by `delta`.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);

    bool dragging_ = false;
    glm::vec2 velocity_{0.0f};
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 previousPosition_{0.0f};
    glm::vec2 springSpeed_{0.0f};
    bool hasPrevious_ = false;
};

}  // namespace gemfall
