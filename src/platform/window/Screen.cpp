/*
 * Reads the window size from the current engine's input state on each call.
 */
#include "platform/window/Screen.h"

#include "platform/core/Engine.h"

namespace gemfall {

int Screen::width() {
    return Engine::Current().input().windowSize.x;
}

int Screen::height() {
    return Engine::Current().input().windowSize.y;
}

}  // namespace gemfall
