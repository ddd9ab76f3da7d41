#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

namespace gemfall {

// The keys the game and the desktop shell react to.
enum class Key : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Up,
    Down,
    Left,
    Right,
    Space,
    Enter,
    Escape,
    Backspace,
    Delete,
    Tab,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // The Korean keyboard's 한/영 key.
    HangulToggle,
    Count
};

// A controller's direction pad.
enum class DpadButton : std::uint8_t { Up, Down, Left, Right, Count };

// One finger on the screen, or the mouse acting as one (its id is kMouseId).
// Positions are window pixels with the origin at the bottom left, y up.
struct Pointer {
    static constexpr int kMouseId = -1;
    int id = 0;
    glm::vec2 position{0.0f};
    // Movement since the last frame.
    glm::vec2 delta{0.0f};
    bool down = false;
    // Went down / came up during the frame's events.
    bool pressed = false;
    bool released = false;
};

// Everything the player did since the last frame, as the window's event pump
// (or a test) writes it. Headless runs leave it empty unless a test fills it.
struct InputState {
    static constexpr int kMaxPointers = 10;

    std::bitset<static_cast<std::size_t>(Key::Count)> keysHeld;
    std::bitset<static_cast<std::size_t>(Key::Count)> keysPressed;
    std::bitset<static_cast<std::size_t>(Key::Count)> keysReleased;

    // Fingers and the mouse's left button; released pointers stay one frame
    // with `released` set, then leave.
    std::array<Pointer, kMaxPointers> pointers{};
    int pointerCount = 0;

    glm::vec2 mousePosition{0.0f};
    // Held state of the left, middle and right buttons.
    std::array<bool, 3> mouseHeld{};
    std::array<bool, 3> mousePressed{};
    std::array<bool, 3> mouseReleased{};
    float wheel = 0.0f;

    // Text typed this frame (UTF-8), and the IME's text being composed.
    std::string typedText;
    std::string composition;

    // Game controllers: the left stick of any of them (-1..1, y up, dead zone
    // applied) and the attack button (A), which also presses in menus.
    glm::vec2 controllerStick{0.0f};
    bool controllerAttackHeld = false;
    bool controllerAttackPressed = false;
    // B went down this frame: the back key, as Escape is.
    bool controllerBackPressed = false;
    // X, Y and Start went down this frame.
    bool controllerXPressed = false;
    bool controllerYPressed = false;
    bool controllerStartPressed = false;
    // The D-pad's buttons that went down this frame: menus move their focus
    // with them. Indexed by DpadButton.
    std::array<bool, static_cast<std::size_t>(DpadButton::Count)> controllerDpadPressed{};
    int controllerCount = 0;

    // Window size in pixels, for converting positions.
    glm::ivec2 windowSize{1280, 720};

    // The interface took this frame's keys and buttons (a modal screen is
    // up): the game reads nothing held, pressed or released until the next
    // frame, and the held state is kept for when the screen goes.
    bool taken = false;

    // Starts a frame: one-frame flags clear, held state stays, pointers that
    // were released last frame leave.
    void BeginFrame();
    void SetKey(Key key, bool down);
    // Marks the frame taken and clears its one-frame flags, the typed text,
    // the wheel and the controller's stick and buttons.
    void Take();
    bool IsHeld(Key key) const { return !taken && keysHeld[static_cast<std::size_t>(key)]; }
    bool IsPressed(Key key) const { return keysPressed[static_cast<std::size_t>(key)]; }
    bool IsReleased(Key key) const { return keysReleased[static_cast<std::size_t>(key)]; }
    bool IsMouseHeld(int button) const {
        return !taken && mouseHeld[static_cast<std::size_t>(button)];
    }
    bool IsDpadPressed(DpadButton button) const {
        return controllerDpadPressed[static_cast<std::size_t>(button)];
    }

    // Pointer bookkeeping for the event pump and tests.
    void PointerDown(int id, glm::vec2 position);
    void PointerMove(int id, glm::vec2 position);
    void PointerUp(int id, glm::vec2 position);
    Pointer* FindPointer(int id);
};

}  // namespace gemfall
