/*
 * Gives game code static access to the current engine's input state and stores nothing itself.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"

namespace gemfall {

namespace {
const InputState& InputNow() {
    return Engine::Current().input();
}
// Guards the three-element mouse arrays, whose operator[] checks no range; another button reads as
// not pressed.
bool ValidButton(int button) {
    return button >= 0 && button < 3;
}
}  // namespace

bool Input::GetKey(Key key) {
    return InputNow().IsHeld(key);
}
bool Input::GetKeyDown(Key key) {
    return InputNow().IsPressed(key);
}
bool Input::GetKeyUp(Key key) {
    return InputNow().IsReleased(key);
}
bool Input::GetBackKeyDown() {
    return InputNow().IsPressed(Key::Escape) || InputNow().controllerBackPressed;
}
glm::vec2 Input::mousePosition() {
    return InputNow().mousePosition;
}
bool Input::GetMouseButton(int button) {
    // IsMouseHeld also checks `taken`, as Take keeps the held state; it clears the pressed and
    // released arrays, so those are read directly.
    return ValidButton(button) && InputNow().IsMouseHeld(button);
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && InputNow().mousePressed[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && InputNow().mouseReleased[static_cast<std::size_t>(button)];
}
int Input::pointerCount() {
    return InputNow().pointerCount;
}
const Pointer& Input::GetPointer(int index) {
    // at() checks against the array's fixed size, not pointerCount: a slot from pointerCount up
    // may hold old values.
    return InputNow().pointers.at(static_cast<std::size_t>(index));
}
glm::vec2 Input::controllerStick() {
    return InputNow().controllerStick;
}
bool Input::controllerAttack() {
    return InputNow().controllerAttackHeld;
}
const InputState& Input::state() {
    return InputNow();
}

}  // namespace gemfall
