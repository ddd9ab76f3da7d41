#pragma once

#include <glm/vec2.hpp>

namespace gemfall {

class Engine;
struct InputState;

// The game's window and its GL context (the SDL backend); headless runs have
// none.
class Window {
public:
    virtual ~Window() = default;
    // Reads the platform's events into `input` and tells the engine about
    // quitting and going to the background or coming back.
    virtual void PollEvents(InputState& input, Engine& engine) = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    virtual glm::ivec2 size() const = 0;
    // Text fields ask for typed text (and the IME) while they have focus;
    // `caret` is where the IME's candidate window should appear, in window
    // pixels from the bottom left.
    virtual void SetTextInputActive(bool active, glm::ivec2 caret) = 0;
    // Whether the screen may blank or sleep while the game runs.
    virtual void SetScreenSaverAllowed(bool allowed) { (void)allowed; }
};

}  // namespace gemfall
