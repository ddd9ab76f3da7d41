/*
 * Checks that presses and drags on a track become slider values, that the value moves the fill and
 * handle anchors, and that listeners hear about changes. The fixture builds the parts and records
 * each notified value, and the tests aim at the track by fraction through At().
 */
#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "platform/ui/Slider.h"

namespace gemfall::test {
namespace {

// A 400x40 track at (100, 100) with a fill and a 20-unit handle.
class SliderTest : public UITest {
protected:
    SliderTest() {
        Canvas& canvas = MakeCanvas();
        Image& track = MakeImage(canvas, {0, 0}, {100, 100}, {400, 40}, "Slider");
        slider = &track.gameObject().AddComponent<Slider>();
        RectTransform& fill = MakeRect(track, {0, 0}, {0, 0}, {0, 0}, "Fill");
        fill.SetStretch();
        // Presses on the fill land on the track behind it. The handle stays a target and, as a
        // child of the track, passes them up to the Slider.
        fill.gameObject().AddComponent<Image>().raycastTarget = false;
        RectTransform& handle = MakeRect(track, {0, 0}, {0, 0}, {20, 0}, "Handle");
        handle.anchorMax = {0, 1};
        handle.pivot = {0.5f, 0.5f};
        handle.gameObject().AddComponent<Image>();
        slider->fillRect = &fill;
        slider->handleRect = &handle;
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        Step();
    }
    // y = 120 is the middle of the track's height, and a fraction of 0.33 gives x = 232.
    static glm::vec2 At(float fraction) { return {100.0f + 400.0f * fraction, 120.0f}; }

    Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, PressJumpsAndDragFollowsInWholeNumbers) {
    slider->minValue = 0.0f;
    slider->maxValue = 10.0f;
    slider->wholeNumbers = true;
    // 0.33 of 10 is 3.3, which rounds to 3. The anchors follow the rounded value, so they stand at
    // 0.3.
    Tap(At(0.33f));
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.3f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.3f);
    Step();
    // Grab the handle where it is and drag it along, then past the end.
    Down(At(0.3f));
    MoveTo(At(0.52f));
    MoveTo(At(0.74f));
    EXPECT_FLOAT_EQ(slider->value(), 7.0f);
    // Beyond the track on both axes, yet the drag continues and the value clamps to 10.
    MoveTo({900, 300});
    Up({900, 300});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    // One notification per change, none for a move that kept the value.
    EXPECT_EQ(values, (std::vector<float>{3.0f, 5.0f, 7.0f, 10.0f}));
}

TEST_F(SliderTest, ValuesClampAndSetWithoutNotifyStaysQuiet) {
    slider->minValue = -1.0f;
    slider->maxValue = 1.0f;
    slider->SetValue(5.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    slider->SetValueWithoutNotify(0.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);
    // Listeners got the clamped 1, not the 5 passed in, and nothing for the quiet set, though the
    // fill moved.
    EXPECT_EQ(values, (std::vector<float>{1.0f}));
    slider->interactable = false;
    Tap(At(0.9f));
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

}  // namespace
}  // namespace gemfall::test
