/*
 * Turns one finger's drag, or keys and a gamepad stick, into a steering vector no longer than 1. A
 * press moves the pad's base under the finger and claims the pointer, drags are measured from that
 * base in DragTo, and the release sends the base home and reports the last pull. Update publishes
 * the vector as Horizontal and Vertical. "World" here means the units of the outermost canvas.
 * Positions are measured only once EnsureStarted has found a finished layout.
 */
#include "controls/MobileInputController.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace gemfall {

namespace {

// Shortens without turning: (3, 4) cut to 2.5 becomes (1.5, 2), and a shorter vector is returned
// as it is. The test for l above 0 keeps the division valid.
glm::vec2 CutToLength(glm::vec2 v, float length) {
    const float l = glm::length(v);
    return l > length && l > 0.0f ? v * (length / l) : v;
}

}  // namespace

void MobileInputController::SetEnablePad(bool enable) {
    useJoypad = enable;
    if (RectTransform* base = Background.Get()) {
        base->gameObject().SetActive(true);
    }
    if (RectTransform* knob = Knob.Get()) {
        knob->gameObject().SetActive(true);
    }
}

void MobileInputController::SetFinishDragEvent(std::function<void(glm::vec2)> finish) {
    finishDrag = std::move(finish);
}

glm::vec3 MobileInputController::Coordinate() const {
    const glm::vec2 p = PointPosition * (controllerSize * 1.5f);
    return {p.x, p.y, 0.0f};
}

// Gives the direction at full length however small the pull; a stick at rest gives zero instead of
// a division by zero.
glm::vec3 MobileInputController::CoordinateNormal() const {
    const float l = glm::length(PointPosition);
    const glm::vec2 unit = l > 0.0f ? PointPosition / l : glm::vec2(0.0f);
    const glm::vec2 p = unit * (controllerSize * 1.5f);
    return {p.x, p.y, 0.0f};
}

// The base goes home only after the start, as InitPos is unknown before it. touchId_ is kept, so a
// finger still down steers again at its next drag; OnDisable clears it first for that reason.
void MobileInputController::Stop() {
    if (RectTransform* base = Background.Get(); base != nullptr && started_) {
        SetWorldPosition(*base, InitPos);
    }
    PlaceKnob(glm::vec2(0.0f));
    dragOver = glm::vec3(0.0f);
    PointPosition = glm::vec2(0.0f);
    Horizontal = 0.0f;
    Vertical = 0.0f;
}

bool MobileInputController::AcceptsPointerEvent(PointerEventType type) const {
    switch (type) {
        case PointerEventType::Down:
        case PointerEventType::Up:
        case PointerEventType::BeginDrag:
        case PointerEventType::Drag:
        case PointerEventType::EndDrag:
            return true;
        default:
            return false;
    }
}

void MobileInputController::OnPointerDown(const PointerEventData& data) {
    // The first finger owns the stick until it lifts; others are ignored. A press before the first
    // layout is dropped, as there are no sizes to measure it with.
    if (!useJoypad || touchId_ || !EnsureStarted()) {
        return;
    }
    RectTransform* base = Background.Get();
    if (base == nullptr) {
        return;
    }
    touchId_ = data.pointerId;
    desktopDriven_ = false;
    const glm::vec2 world = ScreenToWorld(data.position);
    SetWorldPosition(*base, world);
    startBackgroundPosition = {world.x, world.y, 0.0f};
    // The base has just moved under the finger, so this first pull is zero: it centres the knob
    // and clears any old overshoot.
    DragTo(world);
}

void MobileInputController::OnDrag(const PointerEventData& data) {
    if (!useJoypad || !touchId_ || *touchId_ != data.pointerId || !started_) {
        return;
    }
    DragTo(ScreenToWorld(data.position));
}

void MobileInputController::OnPointerUp(const PointerEventData& data) {
    if (touchId_ && *touchId_ != data.pointerId) {
        return;
    }
    touchId_.reset();
    glm::vec2 d{0.0f};
    if (started_ && controllerSize.x > 0.0f) {
        // Must be read before the base and knob are reset below, as it is worked out from both. A
        // knob 30 to the right of its base with a controllerSize.x of 60 gives 0.5.
        d = (KnobWorldPosition() - glm::vec2(startBackgroundPosition)) / controllerSize.x;
    }
    if (RectTransform* base = Background.Get(); base != nullptr && started_) {
        SetWorldPosition(*base, InitPos);
    }
    PlaceKnob(glm::vec2(0.0f));
    dragOver = glm::vec3(0.0f);
    PointPosition = glm::vec2(0.0f);
    // Called last, so the listener finds the pull already cleared and gets its final value only
    // through the argument. Horizontal and Vertical still hold the old values until the next
    // Update.
    if (finishDrag) {
        finishDrag(d);
    }
}

void MobileInputController::Start() {
    EnsureStarted();
}

void MobileInputController::Update() {
    if (!EnsureStarted()) {
        return;
    }
    // Keys and gamepad count only while no finger steers. desktopDriven_ remembers that they moved
    // the stick, so that letting go calls Stop once and not in every idle frame.
    if (!IsTouching() && useJoypad) {
        const glm::vec2 stick = DesktopStick();
        if (stick != glm::vec2(0.0f)) {
            PointPosition = stick;
            PlaceKnob(stick * controllerSize);
            desktopDriven_ = true;
        } else if (desktopDriven_) {
            desktopDriven_ = false;
            Stop();
        }
    }
    Horizontal = PointPosition.x;
    Vertical = PointPosition.y;
    // The pull past the rim is spent once: a finger held still out there
    // must not walk the base away from it.
    if (dragAdjust && (dragOver.x != 0.0f || dragOver.y != 0.0f)) {
        if (RectTransform* base = Background.Get()) {
            const glm::vec2 moved = WorldPosition(*base) + glm::vec2(dragOver);
            SetWorldPosition(*base, moved);
            // The origin of the drag moves with the base. With the base at 100 and an overshoot of
            // 20 both go to 120, which puts the finger exactly on the rim.
            startBackgroundPosition = {moved.x, moved.y, 0.0f};
        }
        dragOver = glm::vec3(0.0f);
    }
}

void MobileInputController::OnDisable() {
    // A hidden stick gets no pointer up: let go now, so that it neither
    // keeps steering nor waits for a finger that is gone.
    touchId_.reset();
    desktopDriven_ = false;
    Stop();
}

glm::vec2 MobileInputController::ScreenToWorld(glm::vec2 screen) const {
    const RectTransform* root = RootRect();
    return root != nullptr ? root->ScreenToLocal(screen) : screen;
}

glm::vec2 MobileInputController::WorldPosition(const RectTransform& rect) const {
    return ScreenToWorld(rect.screenRect().center());
}

// Tried again at each press and Update until the base and the canvas are laid out. InitPos is
// taken here, before anything has moved the base, and is the home it returns to.
bool MobileInputController::EnsureStarted() {
    if (started_) {
        return true;
    }
    const RectTransform* base = Background.Get();
    const RectTransform* root = RootRect();
    if (base == nullptr || root == nullptr || !base->laidOut() || !root->laidOut()) {
        return false;
    }
    started_ = true;
    InitPos = WorldPosition(*base);
    startBackgroundPosition = {InitPos.x, InitPos.y, 0.0f};
    // Pixels to canvas units: a base 300 pixels wide at a scale of 1.5 measures 200, and the
    // travel is half of that times kTravel.
    const glm::vec2 worldSize = base->screenRect().size / root->screenScale();
    controllerSize = worldSize * 0.5f * kTravel;
    if (const auto* area = gameObject().GetComponent<RectTransform>()) {
        const UIRect screen = area->screenRect();
        const glm::vec2 low = ScreenToWorld(screen.min);
        const glm::vec2 high = ScreenToWorld(screen.max());
        boundary = {low.x, high.x, low.y, high.y};
    }
    Log::Info("Controller Size (", controllerSize.x, ", ", controllerSize.y, ")");
    return true;
}

// Climbs to the top without stopping at the first canvas, so that a nested one does not change the
// units; null when there is none above.
RectTransform* MobileInputController::RootRect() const {
    Canvas* rootCanvas = nullptr;
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (auto* canvas = t->gameObject().GetComponent<Canvas>()) {
            rootCanvas = canvas;
        }
    }
    return rootCanvas != nullptr ? &rootCanvas->rectTransform() : nullptr;
}

void MobileInputController::SetWorldPosition(RectTransform& rect, glm::vec2 world) const {
    const RectTransform* root = RootRect();
    if (root == nullptr) {
        return;
    }
    const glm::vec2 target = root->LocalToScreen(world);
    const glm::vec2 current = rect.screenRect().center();
    // The difference of the two local points is a pure shift in the rect's own units, so neither
    // its anchors nor its pivot need to be known.
    rect.anchoredPosition += rect.ScreenToLocal(target) - rect.ScreenToLocal(current);
}

void MobileInputController::PlaceKnob(glm::vec2 offset) {
    RectTransform* knob = Knob.Get();
    const RectTransform* base = Background.Get();
    const RectTransform* root = RootRect();
    if (knob == nullptr) {
        return;
    }
    if (base == nullptr || root == nullptr || !started_) {
        knob->anchoredPosition = glm::vec2(0.0f);
        return;
    }
    // The knob sits in the base's own units; the base may be scaled.
    knob->anchoredPosition = offset * root->screenScale() / base->screenScale();
}

// Reverses PlaceKnob's conversion. If a part is missing it returns the drag's origin, which makes
// the pull in OnPointerUp zero.
glm::vec2 MobileInputController::KnobWorldPosition() const {
    const RectTransform* knob = Knob.Get();
    const RectTransform* base = Background.Get();
    const RectTransform* root = RootRect();
    if (knob == nullptr || base == nullptr || root == nullptr) {
        return glm::vec2(startBackgroundPosition);
    }
    // From the base's current fields: the knob's own rectangle follows a
    // moved base only at the next layout.
    return WorldPosition(*base) +
           knob->anchoredPosition * base->screenScale() / root->screenScale();
}

// With a controllerSize of (100, 100) and the finger 150 to the right, the knob stops at 100,
// PointPosition is (1, 0) and dragOver keeps the remaining 50 for Update.
void MobileInputController::DragTo(glm::vec2 world) {
    const glm::vec2 raw = world - glm::vec2(startBackgroundPosition);
    const glm::vec2 v = CutToLength(raw, controllerSize.x);
    PlaceKnob(v);
    const glm::vec2 size = glm::max(controllerSize, glm::vec2(1e-6f));
    // The first cut uses only the width, so a pad that is less high needs this second one: size
    // (100, 50) and a pull of (0, 100) give (0, 2), cut to (0, 1).
    PointPosition = CutToLength(v / size, 1.0f);
    if (glm::length(raw) > controllerSize.x) {
        const glm::vec2 over = raw - v;
        dragOver = {over.x, over.y, 0.0f};
    } else {
        dragOver = glm::vec3(0.0f);
    }
}

glm::vec2 MobileInputController::DesktopStick() {
    const auto held = [](Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b); };
    glm::vec2 keys{0.0f};
    keys.x = (held(Key::D, Key::Right) ? 1.0f : 0.0f) - (held(Key::A, Key::Left) ? 1.0f : 0.0f);
    keys.y = (held(Key::W, Key::Up) ? 1.0f : 0.0f) - (held(Key::S, Key::Down) ? 1.0f : 0.0f);
    if (keys != glm::vec2(0.0f)) {
        // Two keys at once would give a length of 1.41; normalized, a diagonal is no faster than a
        // straight line. Opposite keys cancel out, and with no direction left the gamepad is read.
        return glm::normalize(keys);
    }
    return CutToLength(Input::controllerStick(), 1.0f);
}

}  // namespace gemfall
