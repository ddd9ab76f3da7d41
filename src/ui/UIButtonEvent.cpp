/*
 * Keeps one flag current from four pointer events: down and enter raise it, up and exit drop it,
 * and a down also runs the callback.
 */
#include "ui/UIButtonEvent.h"

namespace gemfall {

bool UIButtonEvent::AcceptsPointerEvent(PointerEventType type) const {
    return type == PointerEventType::Down || type == PointerEventType::Up ||
           type == PointerEventType::Enter || type == PointerEventType::Exit;
}

void UIButtonEvent::OnPointerDown(const PointerEventData& data) {
    (void)data;
    Pressed = true;
    // The flag is already up here, so a callback that reads Pressed sees true.
    if (OnPress) {
        OnPress();
    }
}

void UIButtonEvent::OnPointerUp(const PointerEventData& data) {
    (void)data;
    Pressed = false;
}

void UIButtonEvent::OnPointerEnter(const PointerEventData& data) {
    (void)data;
    Pressed = true;
}

void UIButtonEvent::OnPointerExit(const PointerEventData& data) {
    (void)data;
    Pressed = false;
}

}  // namespace gemfall
