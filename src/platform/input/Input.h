#pragma once

#include "platform/input/InputState.h"

namespace gemfall {

// The player's input this frame, for game code.
class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // Escape, the back button of a phone, or a controller's B, this frame.
    static bool GetBackKeyDown();

    // Window pixels, origin at the bottom left.
    static glm::vec2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Fingers and the mouse acting as one.
    static int pointerCount();
    static const Pointer& GetPointer(int index);

    static glm::vec2 controllerStick();
    static bool controllerAttack();

    static const InputState& state();
};

}  // namespace gemfall
