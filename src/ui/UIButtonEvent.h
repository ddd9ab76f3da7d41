#pragma once

#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace gemfall {

// Whether a pointer is holding the widget it sits on, for widgets that act
// while held rather than on a click.
class UIButtonEvent final : public Component, public PointerHandler {
public:
    bool Pressed = false;
    // Runs when a pointer goes down on the widget; may be empty.
    std::function<void()> OnPress;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIButtonEvent>(*this);
    }

    bool AcceptsPointerEvent(PointerEventType type) const override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
};

}  // namespace gemfall
