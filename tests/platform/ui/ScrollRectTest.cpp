#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UIFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"

namespace gemfall::test {
namespace {

// A 300x200 vertical list view at (100, 100) whose content is 300x1000,
// pinned to the view's top.
class ScrollRectTest : public UITest {
protected:
    ScrollRectTest() {
        Canvas& canvas = MakeCanvas();
        Image& view = MakeImage(canvas, {0, 0}, {100, 100}, {300, 200}, "View");
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        content = &MakeRect(view, {0, 1}, {0, 0}, {300, 1000}, "Content");
        content->anchorMax = {1, 1};
        content->sizeDelta = {0, 1000};
        content->pivot = {0.5f, 1.0f};
        scroll->content = content;
        scroll->onValueChanged.AddListener([this](glm::vec2 p) { positions.push_back(p); });
        Step();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<glm::vec2> positions;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndClampsAtTheEdges) {
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f);
    // Dragging down at the top: clamped, nothing moves.
    Down({200, 200});
    MoveTo({200, 150});
    MoveTo({200, 100});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
    // Dragging up shows what is below; the drag counts from where it began.
    MoveTo({200, 250});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 100.0f);
    Up({200, 250});
    scroll->StopMovement();
    // Far past the bottom: stops where the content's end meets the view's.
    Down({200, 120});
    MoveTo({200, 140});
    MoveTo({200, 1400});
    Up({200, 1400});
    Step(30);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 800.0f);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.0f);
    EXPECT_FALSE(positions.empty());
    EXPECT_FLOAT_EQ(positions.back().y, 0.0f);
    // The view clips its content.
    EXPECT_TRUE(scroll->gameObject().GetComponent<RectTransform>()->clipsChildren);
}

TEST_F(ScrollRectTest, InertiaCarriesOnAndDecaysAtTheDecelerationRate) {
    scroll->SetNormalizedPosition({0, 0.5f});
    Step();
    const float start = content->anchoredPosition.y;
    EXPECT_FLOAT_EQ(start, 400.0f);
    // A flick: 20 units a frame upwards for a few frames, then let go.
    Down({200, 150});
    for (int i = 1; i <= 6; ++i) {
        MoveTo({200, 150.0f + 12.0f + 20.0f * static_cast<float>(i)});
    }
    Up({200, 282});
    const float released = content->anchoredPosition.y;
    const float v0 = scroll->velocity().y;
    EXPECT_GT(v0, 300.0f);
    Step();
    const float v1 = scroll->velocity().y;
    EXPECT_NEAR(v1 / v0, std::pow(scroll->decelerationRate, Time::kFixedStep), 1e-4f);
    EXPECT_GT(content->anchoredPosition.y, released);
    // It comes to rest within the edges.
    Step(240);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
    EXPECT_LE(content->anchoredPosition.y, 800.0f);
    EXPECT_GT(content->anchoredPosition.y, released);
}

TEST_F(ScrollRectTest, ChildButtonsClickBelowTheThresholdAndLoseThePressToADrag) {
    Image& row = MakeImage(*content, {0, 1}, {0, 0}, {300, 80}, "Row");
    row.rectTransform()->pivot = {0, 1};
    int clicks = 0;
    Button& button = row.gameObject().AddComponent<Button>();
    button.onClick.AddListener([&clicks] { ++clicks; });
    Step();
    // A small wobble is still a click.
    Down({200, 260});
    MoveTo({203, 264});
    Up({203, 264});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
    // A real drag scrolls instead, and the button lets go.
    Down({200, 260});
    MoveTo({200, 290});
    EXPECT_FALSE(button.isPressed());
    MoveTo({200, 320});
    Up({200, 320});
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(content->anchoredPosition.y, 0.0f);
}

TEST_F(ScrollRectTest, WheelScrollsBySensitivityWithinTheEdges) {
    Queue([](InputState& in) {
        in.mousePosition = {200, 200};
        in.wheel = -2.0f;
    });
    Step();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 2.0f * scroll->scrollSensitivity);
    Queue([](InputState& in) { in.wheel = 10.0f; });
    Step();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAfterOverscroll) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    Down({200, 200});
    MoveTo({200, 180});
    MoveTo({200, 100});
    // Over the top edge it trails the finger.
    EXPECT_LT(content->anchoredPosition.y, 0.0f);
    EXPECT_GT(content->anchoredPosition.y, -80.0f);
    Up({200, 100});
    Step(120);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.5f);
}

}  // namespace
}  // namespace gemfall::test
