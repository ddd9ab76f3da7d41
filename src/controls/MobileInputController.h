#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/ui/PointerHandler.h"

namespace gemfall {

class RectTransform;

// The on-screen stick: a base with a knob. The base jumps to where the
// finger lands, the knob follows the finger up to the rim, and the stick
// reports the knob's direction and strength. Its object covers the stick's
// touch area. Positions are points of the interface world: canvas units of
// the root canvas, origin bottom left, so they hold when the window resizes.
// WASD, the arrows and a game controller's left stick move the knob the same
// way while no finger holds it.
class MobileInputController final : public Component, public PointerHandler {
public:
    // Share of the base's half size the knob may travel.
    static constexpr float kTravel = 0.8f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<MobileInputController>(*this);
    }

    // The stick's two rectangles, set in the scene; the knob lies under the
    // base, anchored at its centre.
    ObjectRef<RectTransform> Background;
    ObjectRef<RectTransform> Knob;
    // The stick's output, each in -1..1.
    float Horizontal = 0.0f;
    float Vertical = 0.0f;
    // The touch area's rectangle in interface world units: left, right,
    // bottom, top.
    glm::vec4 boundary{0.0f};
    // Where the base was put down for the current touch.
    glm::vec3 startBackgroundPosition{0.0f};
    // The current stick vector, at most 1 long.
    glm::vec2 PointPosition{0.0f};
    // The base's resting position.
    glm::vec2 InitPos{0.0f};
    // The knob's travel radius on each axis.
    glm::vec2 controllerSize{0.0f};
    // How far the finger went beyond the travel radius in the last drag.
    glm::vec3 dragOver{0.0f};
    glm::vec3 moveOver{0.0f};
    // The widget tracks the finger.
    bool useJoypad = true;
    // Called with the knob's offset over the travel radius when a touch ends.
    std::function<void(glm::vec2)> finishDrag;
    // The base trails a finger that pulls past the rim.
    bool dragAdjust = false;

    void SetEnablePad(bool enable);
    void SetFinishDragEvent(std::function<void(glm::vec2)> finish);
    // Where the knob hint is drawn: the stick vector times 1.5 travel radii.
    glm::vec3 Coordinate() const;
    // The same with the stick vector made 1 long.
    glm::vec3 CoordinateNormal() const;
    // Back to rest: base home, knob centred, output zero.
    void Stop();

    // A finger or the mouse holds the stick.
    bool IsTouching() const { return touchId_.has_value(); }
    // Set up from the laid-out rectangles (the first frame after its layout).
    bool IsStarted() const { return started_; }

    bool AcceptsPointerEvent(PointerEventType type) const override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    // Interface world point of a window pixel, and the world position of a
    // rectangle's centre; both need the root canvas laid out.
    glm::vec2 ScreenToWorld(glm::vec2 screen) const;
    glm::vec2 WorldPosition(const RectTransform& rect) const;
    glm::vec2 KnobWorldPosition() const;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // Algorithm of the widget's start, once the layout placed the base.
    bool EnsureStarted();
    RectTransform* RootRect() const;
    void SetWorldPosition(RectTransform& rect, glm::vec2 world) const;
    void PlaceKnob(glm::vec2 offset);
    void DragTo(glm::vec2 world);
    // WASD, the arrows, then a controller's stick; zero when none is used.
    static glm::vec2 DesktopStick();

    std::optional<int> touchId_;
    // The keys or a controller moved the knob last frame.
    bool desktopDriven_ = false;
    bool started_ = false;
};

}  // namespace gemfall
