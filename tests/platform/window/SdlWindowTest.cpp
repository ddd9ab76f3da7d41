/*
 * Scripts a real SDL window through the engine and checks what the engine makes of it: input
 * state, pause and quit requests, screenshot files, fullscreen and text input. Apart from the
 * text-input test, each test runs one frame before its scripted input, then queues events with the
 * Push helpers and runs another frame so the engine takes them in. The input state is fetched once
 * by reference and read again after later frames, so it must remain the same object. Controllers
 * take another path: a virtual joystick is attached to SDL and its axes and buttons are set
 * directly.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "WindowedFixture.h"
#include "platform/input/InputState.h"

namespace gemfall::test {
namespace {

// Events go through SDL's own queue, as the desktop's would.
class SdlWindowTest : public WindowedTest {
protected:
    // Controllers report only to a focused game; the display may hand the
    // focus to a test's window late or not at all, so the hint lets a test's
    // virtual controller through either way.
    void SetUp() override {
        // Set before the base opens the window, so the hint is in place before the engine runs a
        // frame. The base call comes last: a skip or failed assertion in it returns only from the
        // base, and nothing here may run after that.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        WindowedTest::SetUp();
    }
    void TearDown() override {
        // The filter is global to SDL. Clearing it here rather than in the test that sets it keeps
        // it from reaching the next test, even when an assertion ended that test early.
        SDL_SetEventFilter(nullptr, nullptr);
        WindowedTest::TearDown();
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
    }

    // SDL_PushEvent gives 1 for a queued event, 0 for one a filter dropped and a negative number
    // for an error, so a swallowed event fails too. The assertion leaves only this helper; the
    // test body runs on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // The repeat flag stays zero, so each key-down reads as a new press and not as the keyboard's
    // auto-repeat.
    static void PushKey(SDL_Scancode code, bool down, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        event.key.keysym.mod = modifiers;
        Push(event);
    }
    // Takes SDL's own coordinates, with y counted down from the top edge; the input state counts
    // it up from the bottom.
    static void PushButton(bool down, int x, int y) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }
    static void PushWindow(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        Push(event);
    }
    // Runs a frame, after the events the window itself sent at start-up.
    void Frame() { engine().RunFrame(); }
};

TEST_F(SdlWindowTest, KeysMouseWheelAndTextReachTheInputState) {
    Frame();
    PushKey(SDL_SCANCODE_W, true);
    PushKey(SDL_SCANCODE_SPACE, true);
    PushButton(true, 10, 40);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Push(wheel);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL carries text as UTF-8 in a fixed 32-byte array; this syllable needs three bytes and the
    // terminator.
    std::strcpy(text.text.text, "한");
    Push(text);
    Frame();
    const InputState& input = engine().input();
    EXPECT_TRUE(input.IsPressed(Key::W));
    EXPECT_TRUE(input.IsHeld(Key::Space));
    EXPECT_TRUE(input.mousePressed[0]);
    ASSERT_EQ(input.pointerCount, 1);
    EXPECT_EQ(input.pointers[0].id, Pointer::kMouseId);
    EXPECT_EQ(input.pointers[0].position, glm::vec2(10, 240 - 40)) << "origin at the bottom left";
    EXPECT_EQ(input.wheel, 2.0f);
    EXPECT_EQ(input.typedText, "한");
    EXPECT_EQ(input.windowSize, glm::ivec2(320, 240));

    // Space gets no key-up, so the next frame separates what lasts from what belongs to one frame:
    // the held key stays, while the wheel and the typed text start empty. The lifted mouse button
    // is still listed as a pointer, marked released.
    PushKey(SDL_SCANCODE_W, false);
    PushButton(false, 12, 40);
    Frame();
    EXPECT_TRUE(input.IsReleased(Key::W));
    EXPECT_FALSE(input.IsHeld(Key::W));
    EXPECT_TRUE(input.IsHeld(Key::Space)) << "held keys stay held";
    EXPECT_TRUE(input.pointers[0].released);
    EXPECT_EQ(input.wheel, 0.0f);
    EXPECT_TRUE(input.typedText.empty());
}

// Keeps the display's own focus changes out of a test that scripts them: the
// scripted ones carry no window id.
int DropRealWindowEvents(void* /*data*/, SDL_Event* event) {
    // Zero drops the event before it is queued and 1 lets it in. SDL_PushEvent asks the filter as
    // well, so scripted events must pass it.
    return event->type == SDL_WINDOWEVENT && event->window.windowID != 0 ? 0 : 1;
}

TEST_F(SdlWindowTest, FocusAndMinimisingPauseOnceAndClosingQuits) {
    // Setting a filter also discards what SDL has already queued, so focus events from the
    // window's start-up cannot pause the engine in the first frame.
    SDL_SetEventFilter(DropRealWindowEvents, nullptr);
    Frame();
    ASSERT_FALSE(engine().isApplicationPaused());
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_TRUE(engine().isApplicationPaused());
    // The focus returns after the minimising, within the same frame. The pause has to outlast it,
    // so the two causes count separately and the game resumes only when neither is left.
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_TRUE(engine().isApplicationPaused()) << "still minimised";
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    Frame();
    EXPECT_FALSE(engine().isApplicationPaused());

    EXPECT_FALSE(engine().quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(SdlWindowTest, F12WritesTimestampedPicturesThatNeverOverwrite) {
    Frame();
    for (int i = 0; i < 2; ++i) {
        // The key goes up again within the frame, so the second round's key-down is a new press.
        PushKey(SDL_SCANCODE_F12, true);
        PushKey(SDL_SCANCODE_F12, false);
        Frame();
    }
    std::set<std::string> names;
    // The iterator throws when the folder does not exist, which fails the test before the count is
    // reached.
    for (const auto& entry : std::filesystem::directory_iterator(folder() / "screenshots")) {
        names.insert(entry.path().filename().string());
    }
    ASSERT_EQ(names.size(), 2u);
    // Two pictures a frame apart can carry the same second in their names; the optional number at
    // the end tells them apart.
    const std::regex pattern(R"(gemfall-\d{8}-\d{6}(-\d+)?\.png)");
    for (const std::string& name : names) {
        EXPECT_TRUE(std::regex_match(name, pattern)) << name;
    }
}

TEST_F(SdlWindowTest, FingersBecomePointersInWindowPixels) {
    Frame();
    const auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    };
    // SDL gives fingers as fractions of the window from the top left. On 320x240, 0.25 across is
    // 80, and 0.75 down is (1 - 0.75) * 240 = 60 from the bottom.
    Push(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f));
    Push(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    Frame();
    const InputState& input = engine().input();
    ASSERT_EQ(input.pointerCount, 2);
    EXPECT_EQ(input.pointers[0].position, glm::vec2(80, 60)) << "from the bottom left";
    EXPECT_EQ(input.pointers[1].position, glm::vec2(160, 120));
    // The ids need only differ from each other and from the mouse's; SDL's finger ids are not
    // expected to come through unchanged.
    EXPECT_NE(input.pointers[0].id, input.pointers[1].id);
    EXPECT_NE(input.pointers[0].id, Pointer::kMouseId);

    // The event's own dx and dy stay zero, so the expected delta has to come from the change of
    // position: (0.5 - 0.25) * 320 = 80 across and nothing on y.
    Push(finger(SDL_FINGERMOTION, 9001, 0.5f, 0.75f));
    Push(finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(input.pointers[0].delta, glm::vec2(80, 0));
    EXPECT_TRUE(input.pointers[1].released);
    // A lifted finger is listed for the one frame that reports its release; only the next frame
    // drops it from the count.
    Frame();
    EXPECT_EQ(input.pointerCount, 1);
}

TEST_F(SdlWindowTest, ControllersPlugInAnyTimeAndDriveTheStick) {
    Frame();
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The calls that set virtual axes and buttons take an open joystick, not a device index, so
    // the test needs a handle of its own.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    Frame();
    const InputState& input = engine().input();
    EXPECT_EQ(input.controllerCount, 1);

    // Inside the dead zone the stick rests; full travel up reads +1 on y.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    // Both axes at 3000 make a deflection of about 4243, some 13 percent of full travel. SDL
    // applies virtual values at its next joystick update, so a frame must run before the checks.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -3000);
    Frame();
    EXPECT_EQ(input.controllerStick, glm::vec2(0.0f));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    // SDL's y axis grows downwards, so its lowest value is full travel up and the sign is turned
    // round on the way to the input state.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Frame();
    EXPECT_NEAR(input.controllerStick.x, 0.0f, 1e-4f);
    EXPECT_NEAR(input.controllerStick.y, 1.0f, 1e-3f);
    EXPECT_TRUE(input.controllerAttackPressed);
    EXPECT_TRUE(input.controllerAttackHeld);
    Frame();
    EXPECT_FALSE(input.controllerAttackPressed) << "pressed once, then only held";
    EXPECT_TRUE(input.controllerAttackHeld);

    // The button is still down and the stick still up when the device goes, so the checks after
    // the next frame show that unplugging clears both instead of leaving the last reading stuck.
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    Frame();
    EXPECT_EQ(input.controllerCount, 0);
    EXPECT_EQ(input.controllerStick, glm::vec2(0.0f));
    EXPECT_FALSE(input.controllerAttackHeld);
}

TEST_F(SdlWindowTest, ControllerBAndTheDpadReadAsPressedOnceThenHeld) {
    Frame();
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    Frame();
    const InputState& input = engine().input();
    ASSERT_EQ(input.controllerCount, 1);

    struct Case {
        SDL_GameControllerButton button;
        const char* label;
        bool back;
        // The direction expected to read as pressed, or -1 for none, since no index in the loops
        // equals it.
        int dpad;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_B, "B", true, -1},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "up", false, static_cast<int>(DpadButton::Up)},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down", false, static_cast<int>(DpadButton::Down)},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left", false, static_cast<int>(DpadButton::Left)},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right", false, static_cast<int>(DpadButton::Right)},
    };
    // Packs the back flag and the four directions into one string, so a single comparison also
    // catches a flag that should not be set. B alone gives "B....", and nothing pressed gives
    // "....".
    const auto pressedFlags = [&input] {
        std::string flags = input.controllerBackPressed ? "B" : "";
        for (int d = 0; d < static_cast<int>(DpadButton::Count); ++d) {
            flags += input.IsDpadPressed(static_cast<DpadButton>(d)) ? "x" : ".";
        }
        return flags;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SDL_JoystickSetVirtualButton(joystick, c.button, SDL_PRESSED);
        Frame();
        std::string expected = c.back ? "B" : "";
        for (int d = 0; d < static_cast<int>(DpadButton::Count); ++d) {
            expected += d == c.dpad ? "x" : ".";
        }
        EXPECT_EQ(pressedFlags(), expected);
        EXPECT_FALSE(input.controllerAttackPressed);
        Frame();
        EXPECT_EQ(pressedFlags(), "....") << "pressed once, then only held";
        // The release gets a frame of its own, so the next case starts with no button down.
        SDL_JoystickSetVirtualButton(joystick, c.button, SDL_RELEASED);
        Frame();
    }

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    Frame();
}

TEST_F(SdlWindowTest, AltEnterTogglesBorderlessFullscreen) {
    Frame();
    ASSERT_FALSE(window_->fullscreen());
    PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    Frame();
    EXPECT_TRUE(window_->fullscreen());
    EXPECT_FALSE(engine().input().IsPressed(Key::Enter)) << "the shortcut is not a key press";
    // The release and the second press share one frame. A toggle that compared the key's state
    // between frames would miss them, so it must follow the key-down event itself.
    PushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT);
    PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    Frame();
    EXPECT_FALSE(window_->fullscreen());
}

TEST_F(SdlWindowTest, TextInputIsOffUntilAFieldAsks) {
    // On desktops SDL turns text input on when its video starts, so this holds only if the window
    // has turned it off.
    EXPECT_FALSE(SDL_IsTextInputActive());
    window_->SetTextInputActive(true, {100, 50});
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_TRUE(window_->textInputActive());
    window_->SetTextInputActive(false, {});
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
}  // namespace gemfall::test
