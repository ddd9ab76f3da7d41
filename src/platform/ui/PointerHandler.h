#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace gemfall {

class GameObject;

enum class PointerEventType : std::uint8_t {
    Down,
    Up,
    Click,
    BeginDrag,
    Drag,
    EndDrag,
    Enter,
    Exit,
    Scroll,
};

// What an interface element learns about a pointer. Positions in window
// pixels, origin bottom left, y up.
struct PointerEventData {
    // A finger's id, or Pointer::kMouseId.
    int pointerId = 0;
    glm::vec2 position{0.0f};
    // Movement since the pointer's last event.
    glm::vec2 delta{0.0f};
    // Where it went down.
    glm::vec2 pressPosition{0.0f};
    // Wheel notches, y up.
    glm::vec2 scrollDelta{0.0f};
    bool dragging = false;
};

// Receives pointer events. A component derives from it as well as from
// Component; an event goes to the first handler on the hit object, or up its
// parents, that accepts that kind of event, so a button inside a scroll view
// takes clicks while the scroll view takes drags.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual bool AcceptsPointerEvent(PointerEventType type) const {
        (void)type;
        return true;
    }
    virtual void OnPointerDown(const PointerEventData& data) { (void)data; }
    virtual void OnPointerUp(const PointerEventData& data) { (void)data; }
    // Up over the element that got the down, with no drag in between.
    virtual void OnPointerClick(const PointerEventData& data) { (void)data; }
    virtual void OnBeginDrag(const PointerEventData& data) { (void)data; }
    virtual void OnDrag(const PointerEventData& data) { (void)data; }
    virtual void OnEndDrag(const PointerEventData& data) { (void)data; }
    virtual void OnPointerEnter(const PointerEventData& data) { (void)data; }
    virtual void OnPointerExit(const PointerEventData& data) { (void)data; }
    virtual void OnScroll(const PointerEventData& data) { (void)data; }
};

}  // namespace gemfall
