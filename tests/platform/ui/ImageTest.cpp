/*
 * Checks the triangles, batches and pointer hits that images on a canvas produce. A test builds
 * its widgets, sets their fields, calls Step to run a frame and then reads the draw list, so a
 * field set after Step needs another Step to show. Batches are ranges of one index array, whose
 * entries point into one vertex array. Positions are in screen pixels with y growing upwards,
 * while texture v grows downwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "UIFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace gemfall::test {
namespace {

class ImageTest : public UITest {
protected:
    const UIDrawList& list() { return engine().ui().drawList(); }
    // Area covered by a batch's triangles, in square pixels.
    float Area(const UIDrawBatch& batch) {
        // Sums half the cross product of two edges per triangle. The absolute value makes the
        // winding irrelevant, but overlapping triangles count twice. Two right triangles with legs
        // of 200 give 20000 each, so a full 200 by 200 quad yields 40000.
        float area = 0.0f;
        for (std::uint32_t i = 0; i < batch.indexCount; i += 3) {
            const auto& v = list().vertices;
            const auto& idx = list().indices;
            const glm::vec2 a = v[idx[batch.firstIndex + i]].position;
            const glm::vec2 b = v[idx[batch.firstIndex + i + 1]].position;
            const glm::vec2 c = v[idx[batch.firstIndex + i + 2]].position;
            area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        }
        return area;
    }
};

// The expected area is the square's 40000 pixels times the amount: 0.375, or three eighths, must
// cover 15000. This checks how much is covered, not where.
TEST_F(ImageTest, FilledImagesCoverTheirFillAmount) {
    struct Case {
        const char* label;
        Image::FillMethod method;
        int origin;
        float amount;
    };
    const Case cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, Image::kOriginLeft, 0.25f},
        {"vertical from the top", Image::FillMethod::Vertical, Image::kOriginTop, 0.6f},
        {"radial from the top, a quarter", Image::FillMethod::Radial360, Image::kRadialTop, 0.25f},
        {"radial from the bottom, most", Image::FillMethod::Radial360, Image::kRadialBottom,
         0.875f},
        {"radial from the left, counter-clockwise", Image::FillMethod::Radial360,
         Image::kRadialLeft, 0.375f},
        {"radial, an eighth", Image::FillMethod::Radial360, Image::kRadialRight, 0.125f},
        {"empty", Image::FillMethod::Radial360, Image::kRadialTop, 0.0f},
        {"full", Image::FillMethod::Radial360, Image::kRadialTop, 1.0f},
    };
    Canvas& canvas = MakeCanvas();
    // A square, filled by whole eighths: the pie's edge then ends at a corner
    // or an edge's middle, where the covered area is the fill amount.
    Image& image = MakeImage(canvas, {0, 0}, {100, 100}, {200, 200});
    image.type = Image::Type::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The direction follows from the origin number, so a further case that starts at the left
        // would turn counter-clockwise as well.
        image.fillClockwise = c.origin != Image::kRadialLeft;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        Step();
        // An amount of 0 may leave no batch at all, which counts as zero area.
        const float area = list().batches.empty() ? 0.0f : Area(list().batches[0]);
        EXPECT_NEAR(area, 200.0f * 200.0f * c.amount, 1.0f);
    }
}

// The image spans 100 to 300 on both axes, so its centre is (200, 200). A quarter turn clockwise
// from the top stays at or above 200 in x and y; counter-clockwise it would go left of 200.
TEST_F(ImageTest, RadialFillStartsAtItsOriginAndTurnsClockwise) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas, {0, 0}, {100, 100}, {200, 200});
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Radial360;
    image.fillOrigin = Image::kRadialTop;
    image.fillAmount = 0.25f;
    Step();
    // From twelve o'clock to three: only the upper-right quarter is covered.
    for (const UIVertex& v : list().vertices) {
        EXPECT_GE(v.position.x, 200.0f - 0.01f);
        EXPECT_GE(v.position.y, 200.0f - 0.01f);
    }
}

TEST_F(ImageTest, RoundedCornersStayInsideTheRectangleWithASoftRim) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas, {0, 0}, {100, 100}, {200, 100});
    image.cornerRadius = 20.0f;
    Step();
    int transparent = 0;
    for (const UIVertex& v : list().vertices) {
        // The rim reaches half a pixel past the rectangle; the extra 0.01 absorbs rounding.
        EXPECT_GE(v.position.x, 100.0f - 0.51f);
        EXPECT_LE(v.position.x, 300.0f + 0.51f);
        transparent += v.color.a == 0.0f ? 1 : 0;
        // Nothing reaches into the cut corner.
        const glm::vec2 fromCorner = v.position - glm::vec2(120.0f, 120.0f);
        // The arc's centre is (120, 120), so both differences are negative just in the lower-left
        // corner. A sharp corner at (100, 100) would be 28.3 away and fail the limit.
        if (fromCorner.x < 0 && fromCorner.y < 0) {
            EXPECT_LE(glm::length(fromCorner), 20.51f);
        }
    }
    EXPECT_GT(transparent, 8);
    // The area is that of a rounded rectangle (give or take the half-pixel
    // rim), not of the full one.
    const float cut = 4.0f - 3.14159265f;
    // Four corner squares less a full circle lose (4 - pi) times the radius squared. Shrinking the
    // 200 by 100 rectangle and its radius by half a pixel gives about 19375, growing them about
    // 19940. A square-cornered image of 20000 would be too large.
    const float inner = 199.0f * 99.0f - cut * 19.5f * 19.5f;
    const float outer = 201.0f * 101.0f - cut * 20.5f * 20.5f;
    EXPECT_GT(Area(list().batches[0]), inner);
    EXPECT_LT(Area(list().batches[0]), outer);
}

TEST_F(ImageTest, SlicedImagesKeepTheirBorders) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas, {0, 0}, {100, 100}, {300, 90});
    image.type = Image::Type::Sliced;
    image.sprite.texture = std::make_shared<Texture>(32, 32);
    image.sprite.border = {8, 8, 8, 8};
    Step();
    ASSERT_EQ(list().vertices.size(), 9u * 4u);
    // The lower-left corner piece: 8x8 units and 8x8 texels, at the texture's bottom left.
    const UIVertex& lo = list().vertices[0];
    const UIVertex& hi = list().vertices[2];
    EXPECT_EQ(lo.position, glm::vec2(100, 100));
    EXPECT_EQ(hi.position, glm::vec2(108, 108));
    EXPECT_FLOAT_EQ(lo.uv.x, 0.0f);
    EXPECT_FLOAT_EQ(lo.uv.y, 1.0f);
    // The border takes 8 of 32 texels, a quarter of the texture. As v runs downwards, the piece
    // goes from 1.0 at the bottom to 0.75.
    EXPECT_FLOAT_EQ(hi.uv.x, 0.25f);
    EXPECT_FLOAT_EQ(hi.uv.y, 0.75f);
    EXPECT_EQ(list().batches[0].texture, image.sprite.texture.get());
}

TEST_F(ImageTest, BatchesMergeUntilTextureMaterialOrClipChange) {
    Canvas& canvas = MakeCanvas();
    for (int i = 0; i < 3; ++i) {
        MakeImage(canvas, {0, 0}, {10.0f + 50.0f * static_cast<float>(i), 10}, {40, 40});
    }
    Image& viewport = MakeImage(canvas, {0, 0}, {300, 300}, {100, 100}, "Viewport");
    // Clipping covers the children and not the viewport itself, so the viewport still merges with
    // the three plain images.
    viewport.rectTransform()->clipsChildren = true;
    // Covers 250 to 370 on both axes, so it sticks out of the viewport below and to the left. The
    // hit check at the end needs that overhang.
    Image& inside = MakeImage(viewport, {0, 0}, {-50, -50}, {120, 120}, "Inside");
    Image& gray = MakeImage(canvas, {0, 0}, {200, 10}, {40, 40});
    gray.material = UIMaterial::GrayScale;
    Image& last = MakeImage(canvas, {0, 0}, {250, 10}, {40, 40});
    Step();
    const auto& batches = list().batches;
    ASSERT_EQ(batches.size(), 4u);
    // Three plain images and the viewport.
    EXPECT_EQ(batches[0].indexCount, 4u * 6u);
    EXPECT_FALSE(batches[0].clipped);
    EXPECT_TRUE(batches[1].clipped);
    EXPECT_EQ(batches[1].clip, glm::ivec4(300, 300, 100, 100));
    EXPECT_EQ(batches[1].indexCount, 6u);
    EXPECT_EQ(batches[2].material, UIMaterial::GrayScale);
    EXPECT_EQ(batches[3].material, UIMaterial::Default);
    // Six quads come before it: four in the first batch, then the clipped one and the gray one.
    // Joining the first batch would change the draw order.
    EXPECT_EQ(batches[3].firstIndex, 6u * 6u);
    (void)last;
    // The clip applies to hits too: the child outside the viewport is not hit.
    Queue([](InputState& in) { in.PointerDown(3, {260, 260}); });
    // (260, 260) is inside the child's rectangle but outside the viewport; (310, 310) below is
    // inside both.
    Step();
    EXPECT_FALSE(engine().ui().IsPointerOverUI(3));
    Queue([](InputState& in) { in.PointerMove(3, {310, 310}); });
    Step();
    EXPECT_TRUE(engine().ui().IsPointerOverUI(3));
    (void)inside;
}

TEST_F(ImageTest, CanvasesDrawBySortingOrderAndANestedCanvasWithItsParent) {
    // The top canvas is made first, so drawing in creation order would fail the test.
    Canvas& top = MakeCanvas(5, "Top");
    Canvas& bottom = MakeCanvas(-5, "Bottom");
    MakeImage(top, {0, 0}, {30, 0}, {10, 10});
    MakeImage(bottom, {0, 0}, {10, 0}, {10, 10});
    // A canvas under the bottom one belongs to its tree, whatever its order.
    RectTransform& holder = MakeRect(bottom, {0, 0}, {0, 0}, {0, 0});
    holder.SetStretch();
    Canvas& nested = holder.gameObject().AddComponent<Canvas>();
    // Higher than the top canvas's 5, yet this canvas must still draw before that one.
    nested.sortingOrder = 100;
    MakeImage(nested, {0, 0}, {20, 0}, {10, 10});
    Step();
    ASSERT_EQ(list().vertices.size(), 12u);
    EXPECT_FLOAT_EQ(list().vertices[0].position.x, 10.0f);
    EXPECT_FLOAT_EQ(list().vertices[4].position.x, 20.0f);
    EXPECT_FLOAT_EQ(list().vertices[8].position.x, 30.0f);
}

TEST_F(ImageTest, SteadyFramesRebuildTheSameDrawList) {
    Canvas& canvas = MakeCanvas();
    MakeImage(canvas, {0, 0}, {10, 10}, {40, 40}).cornerRadius = 8.0f;
    RectTransform& rt = MakeRect(canvas, {0, 0}, {100, 100}, {300, 40});
    rt.gameObject().AddComponent<Text>().SetText("점수 1200");
    Step(2);
    // A copy, because the next Step rebuilds the list behind the reference.
    const std::vector<UIVertex> first = list().vertices;
    const std::size_t batches = list().batches.size();
    Step();
    ASSERT_EQ(list().vertices.size(), first.size());
    EXPECT_EQ(list().batches.size(), batches);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(list().vertices[i].position, first[i].position);
    }
}

}  // namespace
}  // namespace gemfall::test
