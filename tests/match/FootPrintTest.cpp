/*
 * Checks a footprint decal from placing to release: about five seconds at full colour, a
 * two-second fade, then one call of releaseFootPrint. Prints are cloned from a template, and the
 * fixture's callback plays the pool by counting the release and switching the object off. Step
 * drives time in frames, sixty to the second, so the frame counts put the checks on either side of
 * the moments when a print changes. The last test reads the texture's pixels instead.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "content/EffectBuilder.h"
#include "match/FootPrint.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace gemfall::test {
namespace {

class FootPrintTest : public EngineTest {
protected:
    FootPrint& MakeFootPrint() {
        GameObject& print = Object::Instantiate(*templateObject);
        FootPrint& footPrint = *print.GetComponent<FootPrint>();
        // The callback holds this, so a print must not release once the fixture is gone.
        footPrint.releaseFootPrint = [this](FootPrint& released) {
            ++releases;
            released.gameObject().SetActive(false);
        };
        return footPrint;
    }
    float Alpha(const FootPrint& print) const { return print.sprite->color.a; }

    GameObject* templateObject = &EffectBuilder::BuildFootPrintTemplate();
    int releases = 0;
};

TEST_F(FootPrintTest, StaysFullyVisibleFiveSecondsThenFadesThenIsReleasedOnce) {
    FootPrint& print = MakeFootPrint();
    print.StartActive();
    const float full = Alpha(print);
    ASSERT_GT(full, 0.0f);
    // 295 frames end just short of five seconds; 65 more make 360, halfway through the fade; the
    // last 80 reach 440, past its end at 420.
    Step(295);
    EXPECT_FLOAT_EQ(Alpha(print), full);
    // The fade takes two seconds.
    Step(65);
    EXPECT_LT(Alpha(print), full);
    EXPECT_GT(Alpha(print), 0.0f);
    EXPECT_EQ(releases, 0);
    Step(80);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(print.gameObject().activeSelf());
    EXPECT_NEAR(Alpha(print), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(print.sprite->color.r, print.initColor.r);

    // Placed again, it shows at its first colour and fades anew.
    print.StartActive();
    EXPECT_FLOAT_EQ(Alpha(print), full);
    Step(60 * 8);
    EXPECT_EQ(releases, 2);
}

TEST_F(FootPrintTest, PlacedAgainWhileFadingStartsOverWithoutARelease) {
    FootPrint& print = MakeFootPrint();
    print.StartActive();
    Step(330);
    ASSERT_LT(Alpha(print), print.initColor.a);
    print.StartActive();
    EXPECT_FLOAT_EQ(Alpha(print), print.initColor.a);
    // Counted from the first placing this reaches frame 530, past the release due at 420, so a
    // countdown surviving the second StartActive would show here.
    Step(200);
    EXPECT_EQ(releases, 0);
    EXPECT_FLOAT_EQ(Alpha(print), print.initColor.a);
}

TEST_F(FootPrintTest, WithoutAPoolItHidesItself) {
    FootPrint& print = *Object::Instantiate(*templateObject).GetComponent<FootPrint>();
    print.StartActive();
    // With releaseFootPrint left unset, the print has to switch its own object off.
    Step(60 * 8);
    EXPECT_FALSE(print.gameObject().activeSelf());
}

TEST_F(FootPrintTest, TheDecalIsASoftSoleOnTransparent) {
    const Texture& texture = *EffectBuilder::FootTexture();
    const auto alphaAt = [&](int x, int y) {
        // Four bytes a pixel, row after row, with alpha as the fourth.
        return texture.pixels()[(y * texture.width() + x) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(alphaAt(texture.width() / 2, texture.height() / 3), 255);
    EXPECT_GT(alphaAt(texture.width() / 2, texture.height() * 3 / 4), 150) << "the heel";
    int soft = 0;
    for (int x = 0; x < texture.width(); ++x) {
        const int a = alphaAt(x, texture.height() / 3);
        soft += a > 0 && a < 255 ? 1 : 0;
    }
    EXPECT_GE(soft, 2) << "the rim fades instead of cutting off";
}

}  // namespace
}  // namespace gemfall::test
