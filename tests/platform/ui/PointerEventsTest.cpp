/*
 * Feeds simulated mouse and touch input to the UI and checks which element receives which event,
 * and in what order. Probes write their events to a journal and buttons append their names to a
 * click list, so a test compares one ordered list with the expected one. Tests on the UITest
 * fixture build their elements, call Step() and then send input by Tap, Down, MoveTo and Up, or by
 * Queue followed by another Step(). The last test needs no UI at all and exercises the listener
 * list of UIEvent alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UISystem.h"

namespace gemfall::test {
namespace {

// Writes "label.Event" for every pointer event it takes.
class PointerProbe final : public Component, public PointerHandler {
public:
    // Keeps only a pointer to the journal, so the vector must outlive the probe. The tests pass
    // the fixture's own member.
    PointerProbe(std::vector<std::string>& journal, std::string label)
        : journal_(&journal), label_(std::move(label)) {}
    // The copy shares the journal pointer and the label, so entries from a clone look the same as
    // those from its source.
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<PointerProbe>(*this);
    }

    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(const PointerEventData& d) override {
        Note("BeginDrag");
        lastDrag = d;
    }
    void OnDrag(const PointerEventData& d) override {
        Note("Drag");
        lastDrag = d;
    }
    void OnEndDrag(const PointerEventData&) override { Note("EndDrag"); }
    void OnPointerEnter(const PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("Exit"); }
    void OnScroll(const PointerEventData& d) override {
        Note("Scroll");
        lastScroll = d.scrollDelta;
    }

    // Overwritten by BeginDrag and by Drag, so after a move that starts a drag it holds the data
    // of the Drag. EndDrag leaves it alone.
    PointerEventData lastDrag;
    glm::vec2 lastScroll{0.0f};

private:
    void Note(const char* event) { journal_->push_back(label_ + "." + event); }
    std::vector<std::string>* journal_;
    std::string label_;
};

class PointerEventsTest : public UITest {
protected:
    // With the anchor at {0, 0}, position is the lower left corner: {100, 100} with size {200,
    // 100} covers x 100 to 300 and y 100 to 200. The listener captures name by value because the
    // parameter is gone when a click arrives.
    Button& MakeButton(Component& parent, glm::vec2 position, glm::vec2 size, std::string name) {
        Image& image = MakeImage(parent, {0, 0}, position, size, name);
        Button& button = image.gameObject().AddComponent<Button>();
        button.onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    std::vector<std::string> clicks;
    std::vector<std::string> journal;
};

TEST_F(PointerEventsTest, TopMostElementInDrawingOrderTakesTheClick) {
    Canvas& canvas = MakeCanvas();
    MakeButton(canvas, {100, 100}, {200, 100}, "below");
    MakeButton(canvas, {150, 120}, {200, 100}, "above");
    Step();
    // (200, 150) lies in both buttons and goes to the later one. (120, 110) is left of x = 150,
    // where "above" begins, so only "below" can take it.
    Tap({200, 150});
    Tap({120, 110});
    EXPECT_EQ(clicks, (std::vector<std::string>{"above", "below"}));
}

TEST_F(PointerEventsTest, HigherSortingOrderIsHitFirstWhateverTheCreationOrder) {
    // The popup is created first, so creation order alone would put the HUD on top. Its sorting
    // order of 10 against 0 has to win.
    Canvas& popup = MakeCanvas(10, "Popup");
    Canvas& hud = MakeCanvas(0, "Hud");
    MakeButton(popup, {100, 100}, {100, 100}, "popup");
    MakeButton(hud, {100, 100}, {100, 100}, "hud");
    Step();
    Tap({150, 150});
    // Now -1 against 0: the same tap goes to the HUD, so a sorting order changed after creation
    // counts too.
    popup.sortingOrder = -1;
    Step();
    Tap({150, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"popup", "hud"}));
}

TEST_F(PointerEventsTest, InactiveDisabledAndNonTargetElementsLetThePointerThrough) {
    Canvas& canvas = MakeCanvas();
    MakeButton(canvas, {100, 100}, {100, 100}, "base");
    Button& inactive = MakeButton(canvas, {100, 100}, {100, 100}, "inactive");
    Button& disabled = MakeButton(canvas, {100, 100}, {100, 100}, "disabled");
    Button& passThrough = MakeButton(canvas, {100, 100}, {100, 100}, "passThrough");
    // All four buttons cover the same square, and each of the upper three is taken out in its own
    // way: the whole object, its Image, or just the Image's raycastTarget. The base gets the click
    // only if all three are skipped.
    inactive.gameObject().SetActive(false);
    disabled.gameObject().GetComponent<Image>()->SetEnabled(false);
    passThrough.gameObject().GetComponent<Image>()->raycastTarget = false;
    Step();
    Tap({150, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"base"}));
    EXPECT_TRUE(engine().ui().IsPointerOverUI(Pointer::kMouseId));
    // A disabled button component on a hit graphic passes the event up, not through.
    clicks.clear();
    passThrough.gameObject().GetComponent<Image>()->raycastTarget = true;
    // The topmost graphic is hit again, but its Button no longer handles the click. The search
    // goes on to its parents, and "base" is a sibling, so nothing is clicked.
    passThrough.SetEnabled(false);
    Step();
    Tap({150, 150});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerEventsTest, EventsBubbleToTheFirstHandlerUpTheParents) {
    Canvas& canvas = MakeCanvas();
    Image& panel = MakeImage(canvas, {0, 0}, {100, 100}, {300, 300}, "Panel");
    panel.gameObject().AddComponent<PointerProbe>(journal, "panel");
    // A label with no handler of its own over the panel.
    MakeImage(panel, {0.5f, 0.5f}, {0, 0}, {100, 40}, "Label");
    Step();
    // The label is centred in the panel and spans x 200 to 300 and y 230 to 270, so it is what the
    // tap hits. Enter bubbles to the panel just as Down, Up and Click do.
    Tap({250, 250});
    EXPECT_EQ(journal,
              (std::vector<std::string>{"panel.Enter", "panel.Down", "panel.Up", "panel.Click"}));
}

TEST_F(PointerEventsTest, ButtonClicksOnlyOnUpInsideAfterDownOnIt) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, {100, 100}, {100, 100}, "button");
    Step();
    // Down inside, up outside: no click, and the up still reaches the button.
    Down({150, 150});
    EXPECT_TRUE(button.isPressed());
    MoveTo({400, 400});
    Up({400, 400});
    EXPECT_FALSE(button.isPressed());
    // Down outside, up inside: no click either.
    Down({400, 400});
    MoveTo({150, 150});
    Up({150, 150});
    EXPECT_TRUE(clicks.empty());
    // Leaving and coming back before the up still clicks.
    Down({150, 150});
    // (105, 105) is still within the button's 100 to 200 square, so the up counts as a click
    // although the pointer moved 45 pixels on each axis.
    MoveTo({105, 105});
    Up({105, 105});
    // A quick tap pressed and released within one frame clicks too.
    Queue([](InputState& in) {
        // Both calls run before the same Step(), so the press must be handled even though the
        // pointer is already up when the frame ends.
        in.PointerDown(7, {150, 150});
        in.PointerUp(7, {150, 150});
    });
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"button", "button"}));
    // Not interactable: no click.
    button.interactable = false;
    Tap({150, 150});
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PointerEventsTest, DownCapturesDragAndUpForEachPointerApart) {
    Canvas& canvas = MakeCanvas();
    Image& left = MakeImage(canvas, {0, 0}, {0, 0}, {200, 200}, "Left");
    left.gameObject().AddComponent<PointerProbe>(journal, "left");
    Image& right = MakeImage(canvas, {0, 0}, {600, 0}, {200, 200}, "Right");
    auto& rightProbe = right.gameObject().AddComponent<PointerProbe>(journal, "right");
    Step();
    Down({100, 100}, 1);
    Down({700, 100}, 2);
    // Drops the Enter and Down entries of both fingers, so the checks below see only what the
    // moves cause.
    journal.clear();
    // Below the threshold nothing drags.
    MoveTo({704, 100}, 2);
    EXPECT_TRUE(journal.empty());
    // Finger 2 drags over the left element: it hovers there, the right one
    // keeps the drag.
    MoveTo({100, 120}, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"right.Exit", "left.Enter", "right.BeginDrag",
                                                 "right.Drag"}));
    // The press position stays where finger 2 went down, not at (704, 100), where it paused below
    // the threshold.
    EXPECT_EQ(rightProbe.lastDrag.pointerId, 2);
    EXPECT_EQ(rightProbe.lastDrag.pressPosition, glm::vec2(700, 100));
    EXPECT_EQ(rightProbe.lastDrag.position, glm::vec2(100, 120));
    journal.clear();
    Up({100, 120}, 2);
    // Up and EndDrag go to the element that took the press, with no Click after a drag. Exit goes
    // to the hovered element, and hover is kept per pointer: left logs an Exit for finger 2 while
    // finger 1 still rests on it.
    EXPECT_EQ(journal, (std::vector<std::string>{"right.Up", "right.EndDrag", "left.Exit"}));
    journal.clear();
    // Finger 1 is still down on the left element and clicks it.
    Up({100, 100}, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"left.Up", "left.Click", "left.Exit"}));
}

TEST_F(PointerEventsTest, MouseHoverEntersAndExitsAndTheWheelScrolls) {
    Canvas& canvas = MakeCanvas();
    Image& area = MakeImage(canvas, {0, 0}, {100, 100}, {100, 100}, "Area");
    auto& probe = area.gameObject().AddComponent<PointerProbe>(journal, "area");
    Step();
    Queue([](InputState& in) { in.mousePosition = {150, 150}; });
    Step();
    // Only the wheel is set here. The mouse position from the frame before still holds, which is
    // why the area gets the scroll.
    Queue([](InputState& in) { in.wheel = 2.0f; });
    Step();
    Queue([](InputState& in) { in.mousePosition = {500, 500}; });
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"area.Enter", "area.Scroll", "area.Exit"}));
    EXPECT_EQ(probe.lastScroll, glm::vec2(0, 2));
    EXPECT_FALSE(engine().ui().IsPointerOverUI(Pointer::kMouseId));
}

TEST_F(PointerEventsTest, ButtonTintFollowsItsState) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, {100, 100}, {100, 100}, "button");
    const Image& image = *button.gameObject().GetComponent<Image>();
    Step();
    EXPECT_EQ(image.tint(), button.colors.normal);
    Down({150, 150});
    EXPECT_EQ(image.tint(), button.colors.pressed);
    // While the press is held, the pressed colour depends on the pointer being inside: outside
    // shows normal, and coming back shows pressed again.
    MoveTo({400, 400});
    EXPECT_EQ(image.tint(), button.colors.normal);
    MoveTo({150, 150});
    EXPECT_EQ(image.tint(), button.colors.pressed);
    Up({150, 150});
    // The pointer is still over the button after the release, hence highlighted and not normal.
    // Below, disabled takes precedence over that hover.
    EXPECT_EQ(image.tint(), button.colors.highlighted);
    button.interactable = false;
    Step();
    EXPECT_EQ(image.tint(), button.colors.disabled);
}

TEST(UIEventTest, ListenersChangedWhileFiringTakeEffectAfterwards) {
    UIEvent<int> event;
    std::vector<int> calls;
    event.AddListener([&](int v) {
        // Calling RemoveAllListeners from inside a listener means that the running lambda must
        // stay alive until it returns, as it still uses its captures on the next line.
        calls.push_back(v);
        // Rebinds itself: the old listeners go, a new one comes, next time.
        event.RemoveAllListeners();
        event.AddListener([&](int w) { calls.push_back(100 + w); });
    });
    event.AddListener([&](int v) { calls.push_back(10 + v); });
    event.Invoke(1);
    event.Invoke(2);
    // There is no 11, so the second listener, removed during the first round, is not called in it.
    // There is no 101 either, so the listener added meanwhile waits for the next Invoke, which
    // gives 100 + 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 102}));
    EXPECT_EQ(event.listenerCount(), 1);
}

}  // namespace
}  // namespace gemfall::test
