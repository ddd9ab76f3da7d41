#include "platform/input/Input.h"

#include "platform/core/Engine.h"

namespace gemfall {

namespace {
const InputState& State() {
    return Engine::Current().input();
}
bool ValidButton(int button) {
    return button >= 0 && button < 3;
}
}  // namespace

bool Input::GetKey(Key key) {
    return State().IsHeld(key);
}
bool Input::GetKeyDown(Key key) {
    return State().IsPressed(key);
}
bool Input::GetKeyUp(Key key) {
    return State().IsReleased(key);
}
bool Input::GetBackKeyDown() {
    return State().IsPressed(Key::Escape) || State().controllerBackPressed;
}
glm::vec2 Input::mousePosition() {
    return State().mousePosition;
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && State().IsMouseHeld(button);
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && State().mousePressed[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && State().mouseReleased[static_cast<std::size_t>(button)];
}
int Input::pointerCount() {
    return State().pointerCount;
}
const Pointer& Input::GetPointer(int index) {
    return State().pointers.at(static_cast<std::size_t>(index));
}
glm::vec2 Input::controllerStick() {
    return State().controllerStick;
}
bool Input::controllerAttack() {
    return State().controllerAttackHeld;
}
const InputState& Input::state() {
    return State();
}

}  // namespace gemfall
