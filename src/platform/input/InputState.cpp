/*
 * Gathers key, mouse, controller and pointer input into one record per frame. BeginFrame has to
 * run before the frame's events, since it clears the flags they set. Take clears those flags
 * within a frame but keeps held keys, mouse buttons and pointers.
 */
#include "platform/input/InputState.h"

namespace gemfall {

void InputState::BeginFrame() {
    taken = false;
    keysPressed.reset();
    keysReleased.reset();
    mousePressed = {};
    mouseReleased = {};
    wheel = 0.0f;
    typedText.clear();
    controllerAttackPressed = false;
    controllerBackPressed = false;
    controllerXPressed = false;
    controllerYPressed = false;
    controllerStartPressed = false;
    controllerDpadPressed = {};
    int kept = 0;
    // Packs the remaining pointers in place and in order; `kept` never passes `i`, so no unread
    // slot is overwritten.
    for (int i = 0; i < pointerCount; ++i) {
        Pointer p = pointers[static_cast<std::size_t>(i)];
        if (p.released) {
            continue;
        }
        p.pressed = false;
        p.delta = glm::vec2(0.0f);
        pointers[static_cast<std::size_t>(kept++)] = p;
    }
    pointerCount = kept;
}

void InputState::Take() {
    taken = true;
    keysPressed.reset();
    keysReleased.reset();
    mousePressed = {};
    mouseReleased = {};
    wheel = 0.0f;
    typedText.clear();
    controllerStick = glm::vec2(0.0f);
    controllerAttackHeld = false;
    controllerAttackPressed = false;
    controllerBackPressed = false;
    controllerXPressed = false;
    controllerYPressed = false;
    controllerStartPressed = false;
    controllerDpadPressed = {};
}

void InputState::SetKey(Key key, bool down) {
    const auto index = static_cast<std::size_t>(key);
    // Only a change sets a flag, so key repeat is no new press. Down and up within one frame set
    // both flags.
    if (down && !keysHeld[index]) {
        keysPressed[index] = true;
    } else if (!down && keysHeld[index]) {
        keysReleased[index] = true;
    }
    keysHeld[index] = down;
}

Pointer* InputState::FindPointer(int id) {
    for (int i = 0; i < pointerCount; ++i) {
        Pointer& p = pointers[static_cast<std::size_t>(i)];
        // A released pointer stays until BeginFrame; skipping it lets its id go down again in the
        // same frame.
        if (p.id == id && !p.released) {
            return &p;
        }
    }
    return nullptr;
}

void InputState::PointerDown(int id, glm::vec2 position) {
    // Released pointers still fill slots here. A finger dropped for lack of room is ignored until
    // it goes down again.
    if (FindPointer(id) != nullptr || pointerCount >= kMaxPointers) {
        return;
    }
    Pointer& p = pointers[static_cast<std::size_t>(pointerCount++)];
    p = Pointer{};
    p.id = id;
    p.position = position;
    p.down = true;
    p.pressed = true;
}

void InputState::PointerMove(int id, glm::vec2 position) {
    if (Pointer* p = FindPointer(id)) {
        // Added up over the frame's moves: 0 to 3 to 5 gives 5.
        p->delta += position - p->position;
        p->position = position;
    }
}

void InputState::PointerUp(int id, glm::vec2 position) {
    if (Pointer* p = FindPointer(id)) {
        p->delta += position - p->position;
        p->position = position;
        p->down = false;
        p->released = true;
    }
}

}  // namespace gemfall
