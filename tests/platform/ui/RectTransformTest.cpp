/*
 * Checks how anchors, pivot, position, size and scale become rectangles, both in canvas units
 * through rect() and in window pixels through screenRect(). Coordinates start at the lower left
 * with y pointing up. The tests set the layout fields, call Step() and then read the results; only
 * the SetSize test reads them straight after the call. Expected values are written as x, y, width
 * and height.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace gemfall::test {
namespace {

// The last two components of expected are a size, not the far corner. The label names the failing
// case, and as EXPECT_NEAR doesn't stop the test, all four values are reported.
void ExpectRect(const UIRect& actual, glm::vec4 expected, const char* label) {
    SCOPED_TRACE(label);
    EXPECT_NEAR(actual.min.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.min.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.size.x, expected.z, 0.01f);
    EXPECT_NEAR(actual.size.y, expected.w, 0.01f);
}

using RectTransformTest = UITest;

// The expected values follow one rule: size is the anchor span times the parent's size plus
// sizeDelta, and the pivot point sits at position from the matching point between the anchors. For
// "bottom bar" the width is 1280 - 20 = 1260, the pivot is at x = 640, and the left edge is 640 -
// 630 = 10.
TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheElementInItsParent) {
    struct Case {
        const char* label;
        glm::vec2 anchorMin;
        glm::vec2 anchorMax;
        glm::vec2 pivot;
        glm::vec2 position;
        glm::vec2 sizeDelta;
        // x, y, width, height in canvas units (= pixels at 1280×720).
        glm::vec4 expected;
    };
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {590, 335, 100, 50}},
        {"lower left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"upper right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1170, 650, 100, 50}},
        {"upper left, pivot centred",
         {0, 1},
         {0, 1},
         {0.5f, 0.5f},
         {60, -40},
         {100, 50},
         {10, 655, 100, 50}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {20, 10, 1240, 700}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-20, 80}, {10, 5, 1260, 80}},
        {"right column", {1, 0}, {1, 1}, {1, 0.5f}, {-5, 0}, {200, 0}, {1075, 0, 200, 720}},
    };
    Canvas& canvas = MakeCanvas();
    std::vector<RectTransform*> rects;
    for (const Case& c : cases) {
        RectTransform& rt = MakeRect(canvas, {0, 0}, c.position, c.sizeDelta);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        // Pushed in the order of the cases, since the loop below pairs them by index.
        rects.push_back(&rt);
    }
    Step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ExpectRect(rects[i]->rect(), cases[i].expected, cases[i].label);
        // The canvas scale is 1 at this window size, so pixels and canvas units agree.
        ExpectRect(rects[i]->screenRect(), cases[i].expected, cases[i].label);
    }
}

// The scale is the smaller of width / 1280 and height / 720, times the user scale. For 2560x1080
// that is min(2, 1.5) = 1.5, and for 1024x768 it is min(0.8, 1.07) = 0.8.
TEST_F(RectTransformTest, ReferenceResolutionScalesToTheWindowByWidthOrHeight) {
    struct Case {
        const char* label;
        glm::ivec2 window;
        float userScale;
        float scale;
    };
    const Case cases[] = {
        {"reference 1280x720", {1280, 720}, 1.0f, 1.0f},
        {"1920x1080", {1920, 1080}, 1.0f, 1.5f},
        // Wider than 16:9: the height decides.
        {"2560x1080", {2560, 1080}, 1.0f, 1.5f},
        // Narrower (4:3): the width decides.
        {"1024x768", {1024, 768}, 1.0f, 0.8f},
        {"1920x1080 at 1.25", {1920, 1080}, 1.25f, 1.875f},
        {"1280x720 at 0.75", {1280, 720}, 0.75f, 0.75f},
        {"1280x720 at 2", {1280, 720}, 2.0f, 2.0f},
    };
    Canvas& canvas = MakeCanvas();
    // 100x50 in the upper-right corner, 10 units in from both edges.
    RectTransform& corner = MakeRect(canvas, {1, 1}, {-10, -10}, {100, 50});
    RectTransform& stretched = MakeRect(canvas, {0, 0}, {0, 0}, {0, 0});
    stretched.SetStretch();
    // One canvas goes through all the cases, so each Step() has to replace the scale and
    // rectangles of the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetWindowSize(c.window);
        engine().ui().SetUserScale(c.userScale);
        Step();
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(Canvas::ComputeScale(c.window, c.userScale), c.scale, 1e-4f);
        const glm::vec2 w(c.window);
        // 110 is the margin of 10 plus the width of 100, and 60 the margin plus the height of 50.
        // Margins scale as well: at 1920x1080 the left edge is 1920 - 165 = 1755.
        ExpectRect(corner.screenRect(),
                   {w.x - 110 * c.scale, w.y - 60 * c.scale, 100 * c.scale, 50 * c.scale}, c.label);
        ExpectRect(stretched.screenRect(), {0, 0, w.x, w.y}, c.label);
    }
}

TEST_F(RectTransformTest, LocalScaleScalesAboutThePivotAndChildrenInheritIt) {
    Canvas& canvas = MakeCanvas();
    // A popup of 200x100 centred on the screen, scaled to half size.
    RectTransform& popup = MakeRect(canvas, {0.5f, 0.5f}, {0, 0}, {200, 100}, "Popup");
    popup.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // A child filling the popup's upper-right quarter.
    RectTransform& child = MakeRect(popup, {0, 0}, {0, 0}, {0, 0}, "Child");
    child.anchorMin = {0.5f, 0.5f};
    child.anchorMax = {1.0f, 1.0f};
    Step();
    ExpectRect(popup.rect(), {540, 310, 200, 100}, "popup, unscaled");
    ExpectRect(popup.screenRect(), {590, 335, 100, 50}, "popup on screen");
    // Unscaled, the child would start at (640, 360) and measure 100x50. That corner is the popup's
    // pivot, so halving leaves it in place and only the size shrinks.
    ExpectRect(child.screenRect(), {640, 360, 50, 25}, "child on screen");
    EXPECT_TRUE(child.ContainsScreenPoint({660, 370}));
    // Inside the popup on screen, but left of the child's edge at 640.
    EXPECT_FALSE(child.ContainsScreenPoint({630, 370}));
    // Window pixels map back to the element's own coordinates.
    const glm::vec2 local = popup.ScreenToLocal({640, 360});
    EXPECT_NEAR(local.x, 640.0f, 1e-3f);
    EXPECT_NEAR(local.y, 360.0f, 1e-3f);
}

TEST_F(RectTransformTest, SetSizeAccountsForStretchedAnchors) {
    Canvas& canvas = MakeCanvas();
    RectTransform& bar = MakeRect(canvas, {0, 0}, {0, 0}, {0, 0});
    bar.anchorMin = {0.0f, 0.5f};
    bar.anchorMax = {0.5f, 0.5f};
    Step();
    bar.SetSize({300, 40});
    // No Step() comes between, so rect() has to show the new size at once.
    EXPECT_FLOAT_EQ(bar.rect().size.x, 300.0f);
    EXPECT_FLOAT_EQ(bar.rect().size.y, 40.0f);
    // The anchors span half of 1280, which is 640, so a width of 300 needs a sizeDelta of -340.
    EXPECT_FLOAT_EQ(bar.sizeDelta.x, 300.0f - 640.0f);
}

}  // namespace
}  // namespace gemfall::test
