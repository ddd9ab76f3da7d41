/*
 * Drives keyboard and controller focus in the interface through a headless engine and checks which
 * button holds the focus, what gets clicked and when the focus ring is drawn. A test builds
 * canvases and buttons, steps a frame so that they are laid out, then sends inputs, each pressed
 * in one frame and let go in the next. Clicks come back by name through listeners, the focus
 * through the UI system, and the ring by searching the frame's draw list for its colour. The
 * navigation mode is set at the start of each focus test, because it decides which inputs count.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UINavigation.h"
#include "platform/ui/UISystem.h"

namespace gemfall::test {
namespace {

using Write = std::function<void(InputState&)>;

// One frame's press of a navigation input, let go the frame after.
struct NavInput {
    // Shows up in failure traces, and ModeCaseName builds test names from it, so two inputs used
    // with the same mode need labels that differ in their letters or digits.
    const char* label;
    Write press;
};

const NavInput kTab{"Tab", [](InputState& in) { in.SetKey(Key::Tab, true); }};
// Both keys go down in the same frame, so Tab is seen with Shift already held.
const NavInput kShiftTab{"Shift+Tab", [](InputState& in) {
                             in.SetKey(Key::LeftShift, true);
                             in.SetKey(Key::Tab, true);
                         }};
const NavInput kRight{"Right", [](InputState& in) { in.SetKey(Key::Right, true); }};
// A one-frame flag, cleared by the engine's next frame, which is why Send has nothing to let go
// for the D-pad.
const NavInput kDpadRight{
    "D-pad right", [](InputState& in) {
        in.controllerDpadPressed[static_cast<std::size_t>(DpadButton::Right)] = true;
    }};
const NavInput kEnter{"Enter", [](InputState& in) { in.SetKey(Key::Enter, true); }};
const NavInput kSpace{"Space", [](InputState& in) { in.SetKey(Key::Space, true); }};
// A needs two writes: the held state, which lasts until Send clears it, and the one-frame pressed
// flag.
const NavInput kA{"A", [](InputState& in) {
                      in.controllerAttackHeld = true;
                      in.controllerAttackPressed = true;
                  }};

// Buttons on a canvas at 1280x720 (a canvas unit is a pixel), whose clicks
// are written down by name.
class UINavigationTest : public UITest {
protected:
    UISystem& ui() { return engine().ui(); }

    // With anchor and pivot at the parent's lower-left corner, `position` is the button's own
    // lower-left corner and y grows upwards. The object's name, the click record and the map key
    // are the same string, so checks can use any of them.
    Button& MakeButton(Component& parent, glm::vec2 position, glm::vec2 size, std::string name) {
        Image& image = MakeImage(parent, {0, 0}, position, size, name);
        Button& button = image.gameObject().AddComponent<Button>();
        // The name is captured by value because the listener outlives this call.
        button.onClick.AddListener([this, name] { clicks.push_back(name); });
        buttons[name] = &button;
        return button;
    }
    // Two rows of three, drawn a b c, then d e f:
    //   a b c
    //   d e f
    void MakeGrid(Component& parent) {
        const char* names[] = {"a", "b", "c", "d", "e", "f"};
        // The column is i % 3 and the row is i < 3. For "e", i is 4: x = 100 + 300 * 1 = 400 and y
        // = 200, right below "b" at (400, 400).
        for (int i = 0; i < 6; ++i) {
            MakeButton(parent,
                       {100.0f + 300.0f * static_cast<float>(i % 3), i < 3 ? 400.0f : 200.0f},
                       {200, 100}, names[i]);
        }
    }

    std::string Focused() {
        const Button* button = ui().focusedButton();
        return button != nullptr ? button->gameObject().name() : "";
    }
    // Takes two frames, so whatever a test reads afterwards is the state after the release, not
    // after the press. The next Send therefore starts with nothing held and counts as a new press.
    void Send(const NavInput& input) {
        Queue(input.press);
        Step();
        Queue([](InputState& in) {
            // Lets go of every key rather than the ones pressed, so combinations such as Shift+Tab
            // need no release of their own.
            for (std::size_t k = 0; k < in.keysHeld.size(); ++k) {
                in.SetKey(static_cast<Key>(k), false);
            }
            in.controllerAttackHeld = false;
        });
        Step();
    }
    // The vertices of the focus ring in this frame's draw list, by their colour.
    std::vector<std::size_t> RingVertices() {
        std::vector<std::size_t> found;
        const auto& vertices = ui().drawList().vertices;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // An exact match on colour, so nothing else in a test's scene may be drawn in
            // kRingColor. The indices come out ascending, which lets callers take front() and
            // back() as the first and last ring vertex.
            if (vertices[i].color == UINavigation::kRingColor) {
                found.push_back(i);
            }
        }
        return found;
    }

    // Grows in click order and is not cleared between steps, so a later check also sees the
    // earlier clicks.
    std::vector<std::string> clicks;
    // Plain pointers to components the engine's objects own. Destroying a button leaves its entry
    // behind, and making another of the same name replaces it.
    std::map<std::string, Button*> buttons;
};

// Tab follows the order in which the buttons were made, here also the reading order. Eight presses
// over six buttons go past "f" and back to "a" and "b", then three Shift+Tabs go from "b" to "a"
// and over the start to "f" and "e".
TEST_F(UINavigationTest, TabWalksTheDrawingOrderAndWrapsBothWays) {
    ui().SetNavigationMode(UINavigationMode::Menus);
    Canvas& canvas = MakeCanvas();
    MakeGrid(canvas);
    Step();
    std::string walked;
    for (int i = 0; i < 8; ++i) {
        Send(kTab);
        walked += Focused();
    }
    EXPECT_EQ(walked, "abcdefab") << "the first Tab only focuses the first button";
    walked.clear();
    for (int i = 0; i < 3; ++i) {
        Send(kShiftTab);
        walked += Focused();
    }
    EXPECT_EQ(walked, "afe");
    ui().ClearFocus();
    Send(kShiftTab);
    EXPECT_EQ(Focused(), "f") << "Shift+Tab with nothing focused starts from the last";
    EXPECT_TRUE(clicks.empty());
}

// Directions are judged by position, not by drawing order, and the arrow keys and the D-pad have
// to agree on every case.
TEST_F(UINavigationTest, ArrowsAndTheDpadGoToTheNearestButtonInLine) {
    ui().SetNavigationMode(UINavigationMode::Menus);
    Canvas& canvas = MakeCanvas();
    MakeGrid(canvas);
    // Nearer to a than b is, but off to the side: a Euclidean pick would take it.
    MakeButton(canvas, {325, 305}, {50, 50}, "g");
    Step();
    // Besides focusing "a", this press puts the focus on show. The SetFocus calls below keep it
    // shown, so a single press there already moves instead of only revealing where the focus is.
    Send(kRight);
    EXPECT_EQ(Focused(), "a") << "the first arrow focuses the top-left button";

    struct Case {
        const char* from;
        Key key;
        DpadButton pad;
        const char* to;
    };
    // From the centre of "a" at (200, 450), "g" at (350, 330) is about 192 away and "b" 300, yet
    // Right must give "b". From "g", Right gives "e", whose centre is 80 lower, over "b", which is
    // 120 higher. The last two cases have no button in that direction, and the focus stays put
    // instead of wrapping.
    const Case cases[] = {
        {"a", Key::Right, DpadButton::Right, "b"}, {"a", Key::Down, DpadButton::Down, "d"},
        {"b", Key::Left, DpadButton::Left, "a"},   {"e", Key::Up, DpadButton::Up, "b"},
        {"d", Key::Right, DpadButton::Right, "e"}, {"d", Key::Up, DpadButton::Up, "a"},
        {"f", Key::Left, DpadButton::Left, "e"},   {"g", Key::Right, DpadButton::Right, "e"},
        {"c", Key::Right, DpadButton::Right, "c"}, {"a", Key::Up, DpadButton::Up, "a"},
    };
    for (const Case& c : cases) {
        for (bool pad : {false, true}) {
            SCOPED_TRACE(std::string(c.from) + (pad ? " D-pad " : " key ") +
                         std::to_string(static_cast<int>(c.pad)));
            // Puts the start back before each press, so a wrong move in one case cannot spoil the
            // next.
            ui().SetFocus(&buttons.at(c.from)->gameObject());
            // Capturing `c` by reference is fine here because Send runs the write before it
            // returns.
            Send({"move", [&c, pad](InputState& in) {
                      if (pad) {
                          in.controllerDpadPressed[static_cast<std::size_t>(c.pad)] = true;
                      } else {
                          in.SetKey(c.key, true);
                      }
                  }});
            EXPECT_EQ(Focused(), c.to);
        }
    }
}

// What each mode lets through, from a button focused by a key: `moves` to
// the button on its right, `presses` clicks the focused one.
struct ModeCase {
    UINavigationMode mode;
    NavInput input;
    bool moves;
    bool presses;
};

// Makes the suffix of the test's name. GoogleTest accepts letters, digits and underscores there,
// so the label loses its other characters: Menus with "D-pad right" becomes "Menus_Dpadright".
std::string ModeCaseName(const ::testing::TestParamInfo<ModeCase>& info) {
    // Indexed by the enum's value, so the order must follow that of UINavigationMode.
    static constexpr const char* kModes[] = {"Off", "Menus", "Overlay"};
    std::string name = std::string(kModes[static_cast<int>(info.param.mode)]) + "_";
    for (const char* p = info.param.input.label; *p != '\0'; ++p) {
        // The cast is needed because isalnum is undefined for a negative char.
        if (std::isalnum(static_cast<unsigned char>(*p)) != 0) {
            name += *p;
        }
    }
    return name;
}

// GoogleTest finds this by its name and argument type and uses it in failure messages; otherwise
// it would print the struct as raw bytes. The index 0 is a filler that ModeCaseName does not read.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << ModeCaseName({c, 0});
}

class UINavigationModeTest : public UINavigationTest,
                             public ::testing::WithParamInterface<ModeCase> {};

// The focus is set up in Menus mode, where Tab is known to work, and the mode under test is
// switched on afterwards. That lets the Off cases start from a focused button too: the switch
// itself must not drop the focus.
TEST_P(UINavigationModeTest, OnlyTheModesKeysMoveAndPress) {
    const ModeCase& c = GetParam();
    ui().SetNavigationMode(UINavigationMode::Menus);
    Canvas& canvas = MakeCanvas();
    // Side by side and made in this order, so "right" is the next button both for Tab and for the
    // Right direction, and one `moves` flag covers both.
    MakeButton(canvas, {100, 100}, {200, 100}, "left");
    MakeButton(canvas, {400, 100}, {200, 100}, "right");
    Step();
    Send(kTab);
    ASSERT_EQ(Focused(), "left");
    ui().SetNavigationMode(c.mode);
    Send(c.input);
    EXPECT_EQ(Focused(), c.moves ? "right" : "left");
    EXPECT_EQ(clicks, c.presses ? std::vector<std::string>{"left"} : std::vector<std::string>{});
}

// Menus takes all six inputs. Overlay keeps Tab, the D-pad and Enter but ignores the Right key,
// Space and A. Off ignores each input listed for it. An input that moves never presses, and the
// other way round.
INSTANTIATE_TEST_SUITE_P(
    Modes, UINavigationModeTest,
    ::testing::Values(ModeCase{UINavigationMode::Menus, kTab, true, false},
                      ModeCase{UINavigationMode::Menus, kRight, true, false},
                      ModeCase{UINavigationMode::Menus, kDpadRight, true, false},
                      ModeCase{UINavigationMode::Menus, kEnter, false, true},
                      ModeCase{UINavigationMode::Menus, kSpace, false, true},
                      ModeCase{UINavigationMode::Menus, kA, false, true},
                      ModeCase{UINavigationMode::Overlay, kTab, true, false},
                      ModeCase{UINavigationMode::Overlay, kDpadRight, true, false},
                      ModeCase{UINavigationMode::Overlay, kRight, false, false},
                      ModeCase{UINavigationMode::Overlay, kEnter, false, true},
                      ModeCase{UINavigationMode::Overlay, kSpace, false, false},
                      ModeCase{UINavigationMode::Overlay, kA, false, false},
                      ModeCase{UINavigationMode::Off, kTab, false, false},
                      ModeCase{UINavigationMode::Off, kDpadRight, false, false},
                      ModeCase{UINavigationMode::Off, kEnter, false, false},
                      ModeCase{UINavigationMode::Off, kA, false, false}),
    ModeCaseName);

// Follows one button through the whole course of a press: focus shown, one click for a long hold,
// the pressed tint and its end, and finally the loss of the focus once the button stops being
// interactable.
TEST_F(UINavigationTest, APressClicksOnceAndShowsThePressedTintForAMoment) {
    ui().SetNavigationMode(UINavigationMode::Menus);
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, {100, 100}, {200, 100}, "ok");
    const Image& image = *button.gameObject().GetComponent<Image>();
    Step();
    Send(kEnter);
    EXPECT_TRUE(clicks.empty()) << "the first key only shows the focus";
    // Held over several frames, Enter still presses once.
    Queue(kEnter.press);
    // The key was queued down once and stays held, since no release is queued, so all five frames
    // see Enter down.
    Step(5);
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
    // Enter has to come up first, or the following Send would find it already held and be no new
    // press.
    Queue([](InputState& in) { in.SetKey(Key::Enter, false); });
    Step();
    Send(kEnter);
    EXPECT_EQ(clicks.size(), 2u);
    // Still tinted after the release frame: the tint runs on time, not on the key being held.
    EXPECT_EQ(image.tint(), button.colors.pressed);
    // Turns the time into frames at 60 steps a second. The cast rounds down, so one more frame
    // gets past the end; a tint of 0.1 s, say, would take 6 + 1 = 7 frames.
    Step(static_cast<int>(Button::kSubmitTintSeconds * 60.0) + 1);
    EXPECT_EQ(image.tint(), button.colors.normal);
    // Not interactable: it cannot keep the focus, and nothing clicks.
    button.interactable = false;
    Send(kEnter);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(ui().focusedButton(), nullptr);
}

// A pop-up over the lobby: a full-screen dimming image, then a panel with two
// buttons, in the lobby's own canvas or in one above it.
class UINavigationPopupTest : public UINavigationTest,
                              public ::testing::WithParamInterface<bool> {};

// Runs once with the pop-up in the lobby's canvas, where being drawn later puts it on top, and
// once in a canvas of a higher sorting order. The focus must behave the same in both.
TEST_P(UINavigationPopupTest, ABlockerAboveKeepsTheFocusAmongTheButtonsOnTop) {
    const bool ownCanvas = GetParam();
    ui().SetNavigationMode(UINavigationMode::Menus);
    Canvas& lobby = MakeCanvas(0, "Lobby");
    MakeGrid(lobby);
    Step();
    // Two Tabs, to reach "b" and not "a": at the end, landing on "a" then shows that the focus
    // starts over rather than returning to where it was.
    Send(kTab);
    Send(kTab);
    ASSERT_EQ(Focused(), "b");

    Component& host = ownCanvas ? static_cast<Component&>(MakeCanvas(10, "Popups"))
                                : static_cast<Component&>(lobby);
    // Covers the full 1280x720, so every lobby button lies under it. The panel and its buttons are
    // its descendants, drawn over it and destroyed along with it.
    Image& dim = MakeImage(host, {0, 0}, {0, 0}, {1280, 720}, "Dim");
    dim.color = {0, 0, 0, 0.5f};
    // Anchored at its centre, the panel spans (340, 210) to (940, 510), which puts "no" at (390,
    // 260) and "yes" at (690, 260).
    Image& panel = MakeImage(dim, {0.5f, 0.5f}, {0, 0}, {600, 300}, "Panel");
    MakeButton(panel, {50, 50}, {200, 80}, "no");
    Button& yes = MakeButton(panel, {350, 50}, {200, 80}, "yes");
    Step();
    EXPECT_EQ(ui().focusedButton(), nullptr) << "the covered button lost the focus";

    std::string walked;
    // With nothing focused the first Tab takes "no", the second "yes", and the third wraps to "no"
    // without entering the lobby. Right then goes to "yes" and Shift+Tab back to "no".
    for (const NavInput* input : {&kTab, &kTab, &kTab, &kRight, &kShiftTab}) {
        Send(*input);
        walked += Focused() + " ";
    }
    EXPECT_EQ(walked, "no yes no yes no ");
    // The pop-up preselects its main button; the dimmer takes pointers but
    // nothing under it is a candidate.
    ui().SetFocus(&yes.gameObject());
    Send(kEnter);
    EXPECT_EQ(clicks, std::vector<std::string>{"yes"});

    // Takes the focused "yes" away with the dimmer, so the focus ends up empty instead of passing
    // to a lobby button by itself.
    Object::Destroy(dim.gameObject());
    Step();
    EXPECT_EQ(ui().focusedButton(), nullptr);
    Send(kDpadRight);
    EXPECT_EQ(Focused(), "a") << "back in the lobby, the next key focuses again";
}

INSTANTIATE_TEST_SUITE_P(Popup, UINavigationPopupTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OwnCanvas" : "SameCanvas";
                         });

// Each case makes a fresh button, focuses it, takes away its ability to be pressed in one way and
// expects the focus to be gone a frame later.
TEST_F(UINavigationTest, TheFocusIsDroppedWhenItsButtonCanNoLongerBePressed) {
    struct Case {
        const char* label;
        std::function<void(Button&)> lose;
    };
    const Case cases[] = {
        {"deactivated", [](Button& b) { b.gameObject().SetActive(false); }},
        {"parent deactivated",
         [](Button& b) { b.transform().parent()->gameObject().SetActive(false); }},
        {"component disabled", [](Button& b) { b.SetEnabled(false); }},
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"destroyed", [](Button& b) { Object::Destroy(b.gameObject()); }},
        {"moved off screen",
         [](Button& b) {
             // The position is relative to the holder at x = 400, so the button lands at x = 2400,
             // well past the 1280 wide screen.
             b.gameObject().GetComponent<RectTransform>()->anchoredPosition = {2000, 100};
         }},
    };
    ui().SetNavigationMode(UINavigationMode::Menus);
    Canvas& canvas = MakeCanvas();
    MakeButton(canvas, {100, 100}, {200, 100}, "stays");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Made anew for each case, because a case may deactivate it or destroy its child. It also
        // gives the "parent deactivated" case a parent other than the canvas, which "stays" needs.
        Image& holder = MakeImage(canvas, {0, 0}, {400, 100}, {300, 200}, "Holder");
        holder.raycastTarget = false;
        Button& going = MakeButton(holder, {50, 50}, {200, 100}, "going");
        Step();
        ui().SetFocus(&going.gameObject());
        // A frame with the button in reach, so that what follows is the loss of a working focus
        // and not one still waiting to be reached.
        Step();
        ASSERT_EQ(Focused(), "going");
        // The button may be destroyed by this, so `going` must not be used after it.
        c.lose(going);
        Step();
        EXPECT_EQ(ui().focusedButton(), nullptr);
        Send(kRight);
        EXPECT_EQ(Focused(), "stays") << "the next key focuses the remaining button, no further";
        Object::Destroy(holder.gameObject());
        Step();
    }
}

// The counterpart of the "moved off screen" case above: a button that was in reach loses the focus
// when it leaves, while one focused before it can be reached keeps it and waits.
TEST_F(UINavigationTest, APreselectedButtonWaitsUntilItCanBeReached) {
    ui().SetNavigationMode(UINavigationMode::Menus);
    Canvas& canvas = MakeCanvas();
    MakeButton(canvas, {100, 100}, {200, 100}, "lobby");
    Step();
    // Puts the focus on show, so the missing ring below is due to the button being out of reach
    // and not to no key having been used.
    Send(kTab);
    // A pop-up's button still sliding in from off screen.
    Button& ok = MakeButton(canvas, {1500, 400}, {200, 100}, "ok");
    Step();
    ui().SetFocus(&ok.gameObject());
    Step(3);
    EXPECT_EQ(Focused(), "ok");
    EXPECT_TRUE(RingVertices().empty());
    EXPECT_FALSE(ui().isFocusRingShown());
    // Now inside the screen. One frame is enough for the ring to appear, with no further key, and
    // so the Enter below clicks at once instead of only showing the focus.
    ok.gameObject().GetComponent<RectTransform>()->anchoredPosition = {500, 400};
    Step();
    EXPECT_FALSE(RingVertices().empty());
    EXPECT_TRUE(ui().isFocusRingShown());
    Send(kEnter);
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
}

// Checks when the ring is drawn, where, and between which other things, then how the pointer and
// the mode hide it.
TEST_F(UINavigationTest, TheRingShowsAfterAKeyAboveItsCanvasUntilThePointerIsUsed) {
    ui().SetNavigationMode(UINavigationMode::Menus);
    Canvas& canvas = MakeCanvas(0, "Menu");
    Button& button = MakeButton(canvas, {100, 100}, {200, 100}, "button");
    // The button and the toast get colours of their own so that their vertices can be told apart
    // in the draw list further down.
    button.gameObject().GetComponent<Image>()->color = {0.2f, 0.3f, 0.4f, 1.0f};
    Canvas& above = MakeCanvas(5, "Toast");
    MakeImage(above, {0, 0}, {900, 600}, {100, 50}, "Toast").color = {0.9f, 0.1f, 0.1f, 1.0f};
    Step();
    ui().SetFocus(&button.gameObject());
    Step();
    EXPECT_TRUE(RingVertices().empty()) << "a focus the game set shows only once a key is used";

    Send(kTab);
    EXPECT_EQ(Focused(), "button") << "the first key shows the focus where it is";
    const std::vector<std::size_t> ring = RingVertices();
    ASSERT_FALSE(ring.empty());
    EXPECT_TRUE(ui().isFocusRingShown());
    // Around the button, a few pixels out.
    glm::vec2 lo{1e9f};
    // Starting from opposite extremes, the first ring vertex replaces both bounds.
    glm::vec2 hi{-1e9f};
    for (std::size_t i : ring) {
        lo = glm::min(lo, ui().drawList().vertices[i].position);
        hi = glm::max(hi, ui().drawList().vertices[i].position);
    }
    // The button spans (100, 100) to (300, 200), and the ring's outermost vertices lie half a
    // pixel inside gap plus width. If those added up to 5, the left would be at 95.5 and the top
    // at 204.5.
    const float out = UINavigation::kRingGap + UINavigation::kRingWidth;
    EXPECT_NEAR(lo.x, 100.0f - out + 0.5f, 0.01f);
    EXPECT_NEAR(hi.y, 200.0f + out - 0.5f, 0.01f);
    // In drawing order: after the button, before the canvas above.
    const auto& vertices = ui().drawList().vertices;
    // Ring indices ascend, so being before the first or after the last is enough to prove the
    // order against the whole ring.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (vertices[i].color == glm::vec4(0.2f, 0.3f, 0.4f, 1.0f)) {
            EXPECT_LT(i, ring.front());
        }
        if (vertices[i].color == glm::vec4(0.9f, 0.1f, 0.1f, 1.0f)) {
            EXPECT_GT(i, ring.back());
        }
    }

    struct Case {
        const char* label;
        Write pointer;
        bool hides;
    };
    // Mouse movement hides the ring when it ends on the button but not on empty space; a finger
    // hides it wherever it lands. The point (700, 300) is clear of both the button and the toast.
    const Case cases[] = {
        {"mouse moved over nothing",
         [](InputState& in) {
             in.mousePosition = {700, 300};
         },
         false},
        {"mouse moved over the button",
         [](InputState& in) {
             in.mousePosition = {150, 150};
         },
         true},
        {"a finger down on nothing",
         [](InputState& in) {
             in.PointerDown(3, {700, 300});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Queue(c.pointer);
        Step();
        EXPECT_EQ(RingVertices().empty(), c.hides);
        EXPECT_EQ(Focused(), "button") << "the pointer hides the focus, it does not drop it";
        // Puts the mouse back on empty space and lifts the finger, so the next case starts with no
        // pointer on the button. The Tab after it brings the ring back for that case to hide.
        Queue([](InputState& in) {
            in.mousePosition = {700, 300};
            in.PointerUp(3, {700, 300});
        });
        Step();
        Send(kTab);
        EXPECT_FALSE(RingVertices().empty());
    }
    EXPECT_FALSE(button.isHighlighted()) << "the hover left with the mouse";
    EXPECT_TRUE(clicks.empty());

    ui().SetNavigationMode(UINavigationMode::Off);
    Step();
    EXPECT_TRUE(RingVertices().empty()) << "no ring in a match";
}

// The viewport spans (100, 100) to (400, 300). "scrolledAway" starts at y = 100 + 250 = 350, above
// its top edge, so the second Tab finds no other button and wraps to "shown".
TEST_F(UINavigationTest, AScrollViewportHidesButtonsOutsideItAndClipsTheRing) {
    ui().SetNavigationMode(UINavigationMode::Menus);
    Canvas& canvas = MakeCanvas();
    Image& viewport = MakeImage(canvas, {0, 0}, {100, 100}, {300, 200}, "Viewport");
    viewport.gameObject().GetComponent<RectTransform>()->clipsChildren = true;
    MakeButton(viewport, {0, 0}, {200, 100}, "shown");
    MakeButton(viewport, {0, 250}, {200, 100}, "scrolledAway");
    Step();
    Send(kTab);
    Send(kTab);
    EXPECT_EQ(Focused(), "shown") << "the only button in view";
    ASSERT_FALSE(RingVertices().empty());
    // The ring is drawn after the button and no canvas lies above, so the last batch is the
    // ring's. Its clip holds the viewport's corner and size, not two corners.
    const UIDrawBatch& last = ui().drawList().batches.back();
    EXPECT_TRUE(last.clipped);
    EXPECT_EQ(last.clip, glm::ivec4(100, 100, 300, 200));
}

// While a field is edited, keys that would move or press must leave the menu alone, although a
// button keeps the focus underneath.
TEST_F(UINavigationTest, ATextFieldBeingEditedKeepsTheKeys) {
    ui().SetNavigationMode(UINavigationMode::Menus);
    Canvas& canvas = MakeCanvas();
    Image& background = MakeImage(canvas, {0, 0}, {100, 400}, {300, 40}, "Field");
    InputField& field = background.gameObject().AddComponent<InputField>();
    MakeButton(canvas, {100, 100}, {200, 100}, "left");
    MakeButton(canvas, {400, 100}, {200, 100}, "right");
    Step();
    Send(kTab);
    ASSERT_EQ(Focused(), "left");
    // Inside the field, which spans (100, 400) to (400, 440). The tap starts the editing and hides
    // the ring, but "left" stays focused.
    Tap({250, 420});
    ASSERT_TRUE(field.isFocused());
    for (const NavInput* input : {&kTab, &kRight, &kSpace}) {
        Send(*input);
    }
    EXPECT_EQ(Focused(), "left");
    // Enter ends the editing without pressing; then the keys are the menu's
    // again, the first one showing the focus the tap hid.
    Send(kEnter);
    EXPECT_FALSE(field.isFocused());
    EXPECT_TRUE(clicks.empty());
    Send(kRight);
    EXPECT_EQ(Focused(), "left");
    // The ring is back since the press before, so this one moves.
    Send(kRight);
    EXPECT_EQ(Focused(), "right");
}

TEST_F(UINavigationTest, EscapeAndControllerBAreTheBackKeyForOneFrame) {
    const NavInput cases[] = {
        {"Escape", [](InputState& in) { in.SetKey(Key::Escape, true); }},
        {"B", [](InputState& in) { in.controllerBackPressed = true; }},
    };
    for (const NavInput& c : cases) {
        SCOPED_TRACE(c.label);
        // Queued by hand instead of through Send, whose second frame would already be over when
        // the check runs.
        Queue(c.press);
        Step();
        EXPECT_TRUE(Input::GetBackKeyDown());
        // Escape is still held in this frame, so the back key has to report the press itself and
        // not the held state.
        Step();
        EXPECT_FALSE(Input::GetBackKeyDown());
        // Frees Escape for whatever follows; after the B case it changes nothing, as that flag
        // lasts one frame.
        Queue([](InputState& in) { in.SetKey(Key::Escape, false); });
        Step();
    }
}

}  // namespace
}  // namespace gemfall::test
