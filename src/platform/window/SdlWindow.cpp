/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL's events and controller state
 * into an InputState, and presents finished frames. Create starts the SDL subsystems and hands out
 * a window only if its context exists; the destructor releases everything in reverse. PollEvents
 * drains the event queue, sending keys to HandleKey and device changes to AddController and
 * RemoveController, and finishes with ReadControllers. Window events set the focus and minimised
 * flags from which UpdatePause derives the engine's pause. Pointer positions are passed on in
 * drawable pixels with the origin at the bottom left.
 */
#include "platform/window/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's D-Bus connection (IME, screen saver) leaves libdbus holding memory
// that only dbus_shutdown frees, and that call is unsafe while anything else
// in the process may use D-Bus: not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

namespace gemfall {

namespace {

// SDL counts references per subsystem, so each successful start with this mask needs one quit with
// the same mask.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
// Stick travel below this fraction counts as the stick at rest; worn sticks
// rarely settle at exactly zero.
constexpr float kStickDeadZone = 0.2f;

// The three ranges rely on Key listing its letters, digits 1 to 9 and F1 to F12 in unbroken runs,
// as SDL does: SDL_SCANCODE_C is two past A and becomes Key::A + 2. Scancodes name positions on
// the keyboard, so the player's layout does not change the result.
Key ToKey(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        // SDL places 0 after 9, outside the range that starts at 1, so it needs its own case.
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_LANG1:
            return Key::HangulToggle;
        default:
            return Key::Unknown;
    }
}

// The result indexes the mouse arrays of InputState. Extra buttons give -1, which the caller must
// check before using it as an index.
int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_MIDDLE:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        default:
            return -1;
    }
}

// SDL's axes run from -32768 to 32767, so full negative travel comes out a hair below -1; the cap
// in ApplyDeadZone absorbs it.
float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    return static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f;
}

// A radial dead zone, rescaled so that output starts at 0 just past it and
// still reaches 1 at full travel.
glm::vec2 ApplyDeadZone(glm::vec2 stick) {
    const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    // Returning here also keeps the division by `length` below away from zero.
    if (length <= kStickDeadZone) {
        return glm::vec2(0.0f);
    }
    // A stick at (0.6, 0) has length 0.6, which scales to 0.4 / 0.8 = 0.5, so the result is (0.5,
    // 0). The cap is for diagonals, whose length can exceed 1.
    const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
    return stick * (scaled / length);
}

// Keeps the GL driver that SDL loaded in memory for the rest of the process.
// SDL unloads it with the last window; a later window (a test, a benchmark, a
// restart of the video) would load it again, and a leak checker would lose
// sight of the memory its globals still hold.
void KeepDriversLoaded() {
#if defined(__linux__)
    // The callback runs once for each loaded object, and a driver is recognised by its file name.
    // This has to come after the GL context is created, when the driver has been loaded.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            if (name != nullptr && std::strstr(name, "_dri.so") != nullptr) {
                // The object is there already; this only marks it never to unload.
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero continues the walk; any other value would end it.
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

// Returns null, with the reason logged, when there is no usable display, window or context.
std::unique_ptr<SdlWindow> SdlWindow::Create(const SdlWindowOptions& options) {
    // An X server that has just lost its last client resets and refuses
    // connections for a moment (Xvfb between two windows does), and SDL then
    // picks a driver that draws into memory: a display that is named but not
    // reachable gets a few more tries before that counts as no display.
    constexpr int kTries = 10;
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(kSubsystems) != 0) {
            Log::Error("No window: SDL video could not start (", SDL_GetError(), ")");
            return nullptr;
        }
        const char* current = SDL_GetCurrentVideoDriver();
        const std::string driver = current != nullptr ? current : "none";
        // SDL's `offscreen` and `dummy` drivers start without error but show nothing, so a
        // successful start alone does not prove there is a display.
        if (driver != "offscreen" && driver != "dummy" && driver != "none") {
            break;
        }
        // Undoes this try's start. Without it the next SDL_InitSubSystem would only raise the
        // reference count and keep the same driver.
        SDL_QuitSubSystem(kSubsystems);
        // Without DISPLAY no X server is named, so waiting for one is pointless and the first try
        // decides.
        if (std::getenv("DISPLAY") == nullptr || attempt == kTries) {
            Log::Error("No window: there is no display (SDL video driver '", driver, "')");
            return nullptr;
        }
        // Nine waits at most, as the tenth try gives up: about 180 ms on top of the tries
        // themselves.
        SDL_Delay(20);
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow(options));
    // The constructor returns early on failure, so a null context stands for a failed window as
    // well. Dropping `window` here runs the destructor, which also gives back the subsystems
    // started above.
    if (window->context_ == nullptr) {
        return nullptr;
    }
    return window;
}

SdlWindow::SdlWindow(const SdlWindowOptions& options) : screenshots_(options.screenshots) {
    // These must be set before SDL_CreateWindow, because SDL chooses the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // With high DPI allowed, the drawable may have more pixels than the window has units, which is
    // why size() and ToPixels tell the two apart.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        // This mode covers the desktop at its current resolution instead of switching the display
        // mode.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.size.x, options.size.y, flags);
    if (window_ == nullptr) {
        Log::Error("No window: ", SDL_GetError());
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        Log::Error("No OpenGL 3.3 core context: ", SDL_GetError());
        return;
    }
    fullscreen_ = options.fullscreen;
    KeepDriversLoaded();
    // Some drivers (and Xvfb) refuse a swap interval; the caller then limits
    // the frame rate itself.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    // SDL starts with text input on; the game turns it on only for text fields.
    SDL_StopTextInput();
    // glGetString needs a current context; SDL_GL_CreateContext has made the new one current.
    Log::Info("Window ", size().x, "x", size().y, fullscreen_ ? " fullscreen" : "", " on ",
              SDL_GetCurrentVideoDriver(), ", ",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", OpenGL ",
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              vsync_ ? ", vsync" : ", no vsync (frame limiter)");
}

// Also runs for a window whose constructor stopped early, hence the null tests. Controllers are
// closed and the context and window destroyed before the subsystems they depend on are quit.
SdlWindow::~SdlWindow() {
    for (SDL_GameController*& controller : controllers_) {
        if (controller != nullptr) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
    }
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(kSubsystems);
    // With no other part of the game still using SDL (the sound device), let
    // it free its process-wide state too, such as its D-Bus connection.
    if (SDL_WasInit(0) == 0) {
        SDL_Quit();
    }
}

// The drawable's size in pixels, not the window's size in units; zero by zero without a window.
glm::ivec2 SdlWindow::size() const {
    int width = 0;
    int height = 0;
    if (window_ != nullptr) {
        SDL_GL_GetDrawableSize(window_, &width, &height);
    }
    return {width, height};
}

// SDL gives mouse positions in window units from the top left. With a 1280x720 window on a
// 2560x1440 drawable, (100, 50) is scaled by 2 and flipped to (200, 1440 - 100) = (200, 1340).
glm::vec2 SdlWindow::ToPixels(int x, int y) const {
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const glm::ivec2 pixels = size();
    const float scaleX = windowWidth > 0 ? static_cast<float>(pixels.x) / windowWidth : 1.0f;
    const float scaleY = windowHeight > 0 ? static_cast<float>(pixels.y) / windowHeight : 1.0f;
    return {static_cast<float>(x) * scaleX,
            static_cast<float>(pixels.y) - static_cast<float>(y) * scaleY};
}

// Maps SDL's 64-bit finger ids to small slot numbers, which serve as pointer ids. A finger keeps
// its slot from touch to lift, so the search for an existing slot comes first.
int SdlWindow::FingerSlot(std::int64_t sdlId, bool create) {
    for (int i = 0; i < kMaxFingers; ++i) {
        if (fingers_[static_cast<std::size_t>(i)].used &&
            fingers_[static_cast<std::size_t>(i)].sdlId == sdlId) {
            return i;
        }
    }
    // Only a touch-down may claim a slot. Motion or lift of a finger without one gives -1 and is
    // dropped by PollEvents.
    if (!create) {
        return -1;
    }
    for (int i = 0; i < kMaxFingers; ++i) {
        Finger& finger = fingers_[static_cast<std::size_t>(i)];
        if (!finger.used) {
            finger = Finger{sdlId, true};
            return i;
        }
    }
    // All slots are taken: this finger has no slot, so its later motion and lift are ignored too.
    return -1;
}

// Handles all waiting events in order. Presses, releases, wheel travel and typed text are only
// added to `input`, never cleared here, so they build up until something else resets them.
void SdlWindow::PollEvents(InputState& input, Engine& engine) {
    const glm::ivec2 pixels = size();
    input.windowSize = pixels;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                // This only asks the engine to quit; the rest of the queue is still handled.
                engine.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        engine.RequestQuit();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        input.windowSize = size();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        minimised_ = false;
                        break;
                    default:
                        break;
                }
                // Runs after each window event, whether or not it changed a flag.
                UpdatePause(engine);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                HandleKey(input, engine, event.key.keysym.scancode, event.type == SDL_KEYDOWN,
                          event.key.repeat != 0, event.key.keysym.mod);
                break;
            case SDL_MOUSEMOTION:
                // Touch screens also move a synthesised mouse; the fingers
                // already count.
                if (event.motion.which != SDL_TOUCH_MOUSEID) {
                    input.mousePosition = ToPixels(event.motion.x, event.motion.y);
                    input.PointerMove(Pointer::kMouseId, input.mousePosition);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // As with motion, the finger events already report this press, and counting it
                // here would press twice.
                if (event.button.which == SDL_TOUCH_MOUSEID) {
                    break;
                }
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                input.mousePosition = ToPixels(event.button.x, event.button.y);
                const int button = ButtonIndex(event.button.button);
                if (button < 0) {
                    break;
                }
                const auto index = static_cast<std::size_t>(button);
                // Only a change of the held state counts as an edge. A press and release in one
                // batch leaves both edge flags set and the button not held, so a quick click is
                // not lost.
                if (down && !input.mouseHeld[index]) {
                    input.mousePressed[index] = true;
                } else if (!down && input.mouseHeld[index]) {
                    input.mouseReleased[index] = true;
                }
                input.mouseHeld[index] = down;
                // Only the left button acts as a pointer; middle and right appear in the mouse
                // arrays alone.
                if (button == 0) {
                    if (down) {
                        input.PointerDown(Pointer::kMouseId, input.mousePosition);
                    } else {
                        input.PointerUp(Pointer::kMouseId, input.mousePosition);
                    }
                }
                break;
            }
            case SDL_MOUSEWHEEL: {
                // A flipped wheel reports reversed values, and the factor turns them back, so the
                // sign means the same on each system.
                const float direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
                input.wheel += static_cast<float>(event.wheel.y) * direction;
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window with y growing downwards: (0.25,
                // 0.25) on 1280x720 becomes (320, 540).
                const glm::vec2 position{event.tfinger.x * static_cast<float>(pixels.x),
                                         (1.0f - event.tfinger.y) * static_cast<float>(pixels.y)};
                const int slot = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
                if (slot < 0) {
                    break;
                }
                if (event.type == SDL_FINGERDOWN) {
                    input.PointerDown(slot, position);
                } else if (event.type == SDL_FINGERMOTION) {
                    input.PointerMove(slot, position);
                } else {
                    input.PointerUp(slot, position);
                    // Freed only after PointerUp has used the slot number; the next finger down
                    // may get the same number.
                    fingers_[static_cast<std::size_t>(slot)].used = false;
                }
                break;
            }
            case SDL_TEXTINPUT:
                // Appended, because several text events can arrive in one batch. Committed text
                // ends the composition, so that is cleared with it.
                input.typedText += event.text.text;
                input.composition.clear();
                break;
            case SDL_TEXTEDITING:
                // Replaced rather than appended: each editing event carries the current
                // composition, and an empty one clears it.
                input.composition = event.edit.text;
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For an added device `which` is a device index, for a removed one an instance id,
                // so the two handlers take different kinds of number.
                AddController(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                RemoveController(event.cdevice.which);
                break;
            default:
                break;
        }
    }
    // Read after the queue is empty, so SDL's controller state is up to date and a controller
    // added in this batch already counts.
    ReadControllers(input);
}

void SdlWindow::HandleKey(InputState& input, Engine& engine, int scancode, bool down, bool repeat,
                          std::uint16_t modifiers) {
    const auto code = static_cast<SDL_Scancode>(scancode);
    // Alt+Enter is taken by the window: returning here keeps the Enter press from the game.
    // Ignoring repeats stops a held key from toggling back and forth.
    if (down && !repeat && (modifiers & KMOD_ALT) != 0 &&
        (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)) {
        SetFullscreen(!fullscreen_);
        return;
    }
    // There is no return in this branch, so F12 also reaches the game as a key.
    if (down && !repeat && code == SDL_SCANCODE_F12) {
        const std::filesystem::path file = NextScreenshotPath();
        // An error in making the folder is not examined; the result of SaveScreenshot decides
        // whether the file is announced.
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (engine.renderer().SaveScreenshot(file)) {
            Log::Info("Screenshot ", file.string());
        }
    }
    // A held key was recorded by its first press and stays down until its release, so the system's
    // repeats add nothing.
    if (repeat) {
        return;
    }
    const Key key = ToKey(code);
    if (key != Key::Unknown) {
        input.SetKey(key, down);
    }
}

void SdlWindow::UpdatePause(Engine& engine) {
    // The engine ignores a repeat of the state it is in, so losing focus and
    // then being minimised pauses once.
    engine.SetApplicationPaused(minimised_ || !focused_);
}

// `fullscreen_` changes only when SDL succeeds, so the next Alt+Enter toggles from the state the
// window is really in.
void SdlWindow::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Fullscreen could not be ", fullscreen ? "entered" : "left", ": ",
                     SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
}

void SdlWindow::SetScreenSaverAllowed(bool allowed) {
    if (allowed) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

// `caret` is in drawable pixels from the bottom left, and this reverses ToPixels: with a 720-unit
// window on a 1440-pixel drawable, (200, 1340) is scaled by 0.5 and flipped to (100, 720 - 670) =
// (100, 50).
void SdlWindow::SetTextInputActive(bool active, glm::ivec2 caret) {
    if (active) {
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        const glm::ivec2 pixels = size();
        const float scale =
            pixels.y > 0 ? static_cast<float>(windowHeight) / static_cast<float>(pixels.y) : 1.0f;
        SDL_Rect rect{static_cast<int>(static_cast<float>(caret.x) * scale),
                      windowHeight - static_cast<int>(static_cast<float>(caret.y) * scale), 1, 1};
        // Set on each active call, not just the first, so the input method's window can follow a
        // moving caret.
        SDL_SetTextInputRect(&rect);
        // Starting and stopping happen only when the state changes, so this can be called
        // repeatedly with the same value.
        if (!textInputActive_) {
            SDL_StartTextInput();
        }
    } else if (textInputActive_) {
        SDL_StopTextInput();
    }
    textInputActive_ = active;
}

// A device index shifts as devices come and go, while the instance id stays with one connection.
// The id is therefore what finds a controller that is already open, so a second report of it is
// ignored.
void SdlWindow::AddController(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* controller : controllers_) {
        if (controller != nullptr &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == id) {
            return;
        }
    }
    // Iterates by reference, so opening fills the array itself. A failed open leaves null behind
    // and the slot stays free.
    for (SDL_GameController*& slot : controllers_) {
        if (slot == nullptr) {
            slot = SDL_GameControllerOpen(deviceIndex);
            if (slot == nullptr) {
                Log::Warning("Game controller could not be opened: ", SDL_GetError());
            } else {
                Log::Info("Game controller connected: ", SDL_GameControllerName(slot));
            }
            return;
        }
    }
    Log::Warning("Game controller ignored: ", kMaxControllers, " are connected already");
}

// Frees the slot for a later controller. An id that matches no open controller, such as one
// ignored for lack of a slot, changes nothing.
void SdlWindow::RemoveController(std::int32_t instanceId) {
    for (SDL_GameController*& controller : controllers_) {
        if (controller != nullptr &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == instanceId) {
            // The name must be read before the close, which ends the handle's life.
            Log::Info("Game controller disconnected: ", SDL_GameControllerName(controller));
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
    }
}

void SdlWindow::ReadControllers(InputState& input) {
    // The buttons read from every controller, in the bit order of the held
    // masks: A, B, the D-pad in DpadButton order, then X, Y and Start.
    static constexpr std::array<SDL_GameControllerButton, 9> kButtons = {
        SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
        SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_START};
    // Bit positions in the button table above; reordering the table means changing these, as well
    // as the bits for A and B used below.
    constexpr std::size_t kFirstDpad = 2;
    constexpr std::size_t kX = 6;
    glm::vec2 strongest{0.0f};
    std::uint32_t held = 0;
    int count = 0;
    for (SDL_GameController* controller : controllers_) {
        if (controller == nullptr) {
            continue;
        }
        ++count;
        // SDL's y grows downwards; ours grows up.
        const glm::vec2 stick = ApplyDeadZone({Axis(controller, SDL_CONTROLLER_AXIS_LEFTX),
                                               -Axis(controller, SDL_CONTROLLER_AXIS_LEFTY)});
        // The stick pushed furthest wins rather than a sum, so a resting controller does not
        // disturb the one in use. Squared lengths are enough to compare.
        if (stick.x * stick.x + stick.y * stick.y >
            strongest.x * strongest.x + strongest.y * strongest.y) {
            strongest = stick;
        }
        for (std::size_t i = 0; i < kButtons.size(); ++i) {
            if (SDL_GameControllerGetButton(controller, kButtons[i]) != 0) {
                // Buttons of all controllers merge into one mask, so A held on two of them is one
                // held button, and letting go on one is no release.
                held |= 1u << i;
            }
        }
    }
    // Held on any controller now and on none at the last read.
    const std::uint32_t pressed = held & ~buttonsWereHeld_;
    // Stored only after `pressed` is worked out; the other way round nothing would ever count as
    // pressed. With A held before (binary 01) and A and B now (11), `pressed` is 10: B alone.
    buttonsWereHeld_ = held;
    // Assigned on each read, not accumulated, so with no controller left the stick returns to zero
    // and the held button is let go.
    input.controllerStick = strongest;
    input.controllerCount = count;
    input.controllerAttackHeld = (held & 1u) != 0;
    input.controllerAttackPressed = (pressed & 1u) != 0;
    input.controllerBackPressed = (pressed & 2u) != 0;
    input.controllerXPressed = (pressed & (1u << kX)) != 0;
    input.controllerYPressed = (pressed & (1u << (kX + 1))) != 0;
    input.controllerStartPressed = (pressed & (1u << (kX + 2))) != 0;
    for (std::size_t d = 0; d < input.controllerDpadPressed.size(); ++d) {
        // The D-pad takes bits 2 to 5: d = 1 tests bit 3, which is down.
        input.controllerDpadPressed[d] = (pressed & (1u << (kFirstDpad + d))) != 0;
    }
}

// With a swap interval of 1 the swap can wait for the display, which then paces the caller.
void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
    ++presentedFrames_;
}

// Only picks a free name and creates nothing; HandleKey makes the folder and has the file saved.
std::filesystem::path SdlWindow::NextScreenshotPath() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The `_r` form fills the caller's struct instead of a buffer shared by the whole process.
    localtime_r(&now, &local);
    char stamp[32];
    // The stamp is 15 characters and a terminator, well within the buffer.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("gemfall-") + stamp;
    std::filesystem::path file = screenshots_ / (base + ".png");
    // The stamp is only exact to the second, so a second shot within it gets `-2` before the
    // extension, the next `-3`, and no earlier picture is overwritten.
    for (int n = 2; std::filesystem::exists(file); ++n) {
        file = screenshots_ / (base + "-" + std::to_string(n) + ".png");
    }
    return file;
}

}  // namespace gemfall
