/*
 * Pointer events and Submit set a few state flags, and ApplyTint turns them into one colour for
 * the target graphic. Handlers tint at once, and LateUpdate does it again so that changes without
 * an event show too. Pointer clicks and Submit pass the same CanClick test before onClick runs.
 */
#include "platform/ui/Button.h"

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"

namespace gemfall {

bool Button::AcceptsPointerEvent(PointerEventType type) const {
    switch (type) {
        case PointerEventType::Down:
        case PointerEventType::Up:
        case PointerEventType::Click:
        case PointerEventType::Enter:
        case PointerEventType::Exit:
            return true;
        default:
            return false;
    }
}

void Button::Awake() {
    if (!targetGraphic) {
        targetGraphic = ObjectRef<Graphic>(gameObject().GetComponent<Graphic>());
    }
    ApplyTint();
}

// The member-wise copy made by Clone still refers to the source's graphic, so the reference goes
// through the map.
void Button::OnCloned(const CloneMap& map) {
    targetGraphic = map.Remap(targetGraphic);
}

// Forgets the pointer and any Submit tint, so that enabling again doesn't bring back an old press
// or hover.
void Button::OnDisable() {
    pressed_ = false;
    hovered_ = false;
    submitTintUntil_ = -1.0;
    ApplyTint();
}

void Button::LateUpdate() {
    // Catches `interactable` changed by game code since the last event.
    ApplyTint();
}

// A press begun while not interactable doesn't count later, even if the button becomes
// interactable under the held pointer.
void Button::OnPointerDown(const PointerEventData& /*data*/) {
    pressed_ = interactable;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& /*data*/) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    if (CanClick()) {
        onClick.Invoke();
    }
}

void Button::Submit() {
    if (!CanClick()) {
        return;
    }
    // Submitted at 10.0, it looks pressed until 10.12; LateUpdate then restores the tint.
    submitTintUntil_ = Time::unscaledTime() + kSubmitTintSeconds;
    ApplyTint();
    onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEventData& /*data*/) {
    hovered_ = true;
    ApplyTint();
}

void Button::OnPointerExit(const PointerEventData& /*data*/) {
    hovered_ = false;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    // Held down but dragged off, it looks released until the pointer comes back.
    const bool looksPressed = (pressed_ && hovered_) || Time::unscaledTime() < submitTintUntil_;
    // Disabled wins over a press, and a press over hovering.
    const glm::vec4 tint = !interactable  ? colors.disabled
                           : looksPressed ? colors.pressed
                           : hovered_     ? colors.highlighted
                                          : colors.normal;
    graphic->SetTint(tint);
}

}  // namespace gemfall
