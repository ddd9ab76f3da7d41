#pragma once

#include <glm/vec4.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIEvent.h"

namespace gemfall {

class Graphic;

// A pressable element. It clicks when a pointer that went down on it comes
// up over it without dragging something else, or when a key presses it while
// it has the focus; its graphic is tinted by state.
class Button : public Component, public PointerHandler {
public:
    // Unscaled seconds a key's press shows the pressed tint.
    static constexpr double kSubmitTintSeconds = 0.12;

    struct ColorBlock {
        glm::vec4 normal{1.0f};
        glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
        glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
        glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Button>(*this); }

    UIEvent<> onClick;
    bool interactable = true;
    ColorBlock colors;
    // The graphic tinted by state; the object's first graphic when unset.
    ObjectRef<Graphic> targetGraphic;

    bool isPressed() const { return pressed_; }
    bool isHighlighted() const { return hovered_; }

    // Clicks it as a pointer's click would (when interactable and active and
    // enabled), showing the pressed tint for a moment: a key or a controller
    // button pressing the focused button.
    void Submit();

    bool AcceptsPointerEvent(PointerEventType type) const override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    bool CanClick() const { return interactable && isActiveAndEnabled(); }
    void ApplyTint();

    bool pressed_ = false;
    bool hovered_ = false;
    // Until this unscaled time the button looks pressed after a Submit.
    double submitTintUntil_ = -1.0;
};

}  // namespace gemfall
