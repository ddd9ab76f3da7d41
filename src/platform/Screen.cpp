/*
 * Reports the window size held in the current engine's input state.
 */
#include "platform/Screen.h"

#include "platform/Engine.h"

namespace gemfall {

int Screen::width() {
    return Engine::Current().input().windowSize.x;
}

int Screen::height() {
    return Engine::Current().input().windowSize.y;
}

}  // namespace gemfall
