/*
 * Steps curve-driven tweens frame by frame and compares the blended property with a value worked
 * out by hand from the curve. A tween takes the curve's value at its current time as the factor
 * between From and To and writes the result to the object it sits on. Counted stop callbacks tell
 * a tween that ended or was stopped from one that was restarted or is still running. A step is
 * 1/60 s and the default curve is a ramp of one second, so sixty steps are one full play at normal
 * speed.
 */
#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/widgets/AnimationCurve.h"
#include "ui/widgets/TweenCurveMeshColor.h"
#include "ui/widgets/TweenCurvePosition.h"
#include "ui/widgets/TweenCurveRotation.h"
#include "ui/widgets/TweenCurveScale.h"
#include "ui/widgets/TweenCurveScreenPositionUI.h"
#include "ui/widgets/TweenCurveSpriteColor.h"
#include "ui/widgets/TweenCurveUIColor.h"
#include "ui/widgets/TweenCurveUITextAlpha.h"

namespace gemfall::test {
namespace {

// GoogleTest makes a new fixture object for each test, so the callback count starts at 0 and the
// sprite pointer at null every time.
class TweenCurveTest : public EngineTest {
protected:
    // The blend runs from opaque black to transparent white, so red equals the factor and alpha is
    // 1 minus the factor. The sprite's own colour is neither end, which keeps a rollback apart
    // from a return to From. Without a sprite the tween has no target and the pointer stays null.
    TweenCurveSpriteColor& MakeTween(bool withSprite = true) {
        GameObject& object = GameObject::Create("Decal");
        if (withSprite) {
            sprite = &object.AddComponent<SpriteRenderer>();
            sprite->color = {0.2f, 0.4f, 0.6f, 1.0f};
        }
        auto& tween = object.AddComponent<TweenCurveSpriteColor>();
        tween.From = {0.0f, 0.0f, 0.0f, 1.0f};
        tween.To = {1.0f, 1.0f, 1.0f, 0.0f};
        // Set before any Play, because a Play without a target calls back before it returns.
        tween.SetStopCallback([this] { ++stops; });
        return tween;
    }

    SpriteRenderer* sprite = nullptr;
    int stops = 0;
};

TEST_F(TweenCurveTest, AtDoubleSpeedTheDefaultRampEndsOnTheFirstFrameAfterHalfASecond) {
    TweenCurveSpriteColor& tween = MakeTween();
    tween.curveSpeed = 2.0f;
    tween.Play(true);
    Step(29);
    EXPECT_TRUE(tween.isPlay());
    // At double speed 29 steps cover 29/30 of the curve, which leaves an alpha of about 0.033.
    EXPECT_NEAR(sprite->color.a, 1.0f - 29.0f / 30.0f, 1e-4f);
    // The 30th step brings the time to about 1, where rounding could fall either way; the 31st is
    // past the end for certain.
    Step(2);
    EXPECT_FALSE(tween.isPlay());
    EXPECT_EQ(stops, 1);
    // The last factor was the curve's held end value.
    EXPECT_FLOAT_EQ(sprite->color.a, 0.0f);
    Step(10);
    EXPECT_EQ(stops, 1);
}

TEST_F(TweenCurveTest, ColoursFollowAnOvershootingCurveUnclamped) {
    TweenCurveSpriteColor& tween = MakeTween();
    // Steep start: the curve rises past 1 before it settles on 1.
    tween.animationCurve = AnimationCurve({{0.0f, 0.0f, 0.0f, 8.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // A key holds time, value, slope in and slope out. At 0.5 the first key's slope adds 8 * 0.125
    // = 1 and the last key's value adds 0.5, together 1.5.
    EXPECT_NEAR(tween.animationCurve.Evaluate(0.5f), 1.5f, 1e-5f);
    tween.Play(true);
    Step(30);
    // The curve falls by 0.5 a second at this point, so a step more or less changes red by about
    // 0.008, within the tolerance.
    EXPECT_NEAR(sprite->color.r, 1.5f, 0.02f);
}

TEST_F(TweenCurveTest, PlayWithoutOverlayLeavesARunningTweenAloneWithOverlayRestarts) {
    TweenCurveSpriteColor& tween = MakeTween();
    tween.Play(true);
    Step(20);
    // About 0.333 after twenty steps; any time but 0 would do to tell carrying on from starting
    // over.
    const float halfway = tween.time;
    tween.Play(false);
    EXPECT_FLOAT_EQ(tween.time, halfway);
    tween.Play(true);
    EXPECT_FLOAT_EQ(tween.time, 0.0f);
    EXPECT_TRUE(tween.isPlay());
    // A restart is no stop: the run that was cut off does not call back.
    EXPECT_EQ(stops, 0);
}

TEST_F(TweenCurveTest, ATweenWithoutTargetStopsAtOnceAndStillCallsBack) {
    TweenCurveSpriteColor& tween = MakeTween(false);
    tween.Play(true);
    // No step is needed: Play itself finds the target missing and ends the tween, so a caller
    // waiting for the callback is not left hanging.
    EXPECT_FALSE(tween.isPlay());
    EXPECT_EQ(stops, 1);
}

TEST_F(TweenCurveTest, StoppingAnIdleTweenCallsNothingButStillRollsBack) {
    TweenCurveSpriteColor& tween = MakeTween();
    tween.Play(true);
    Step(10);
    // Ten steps are a sixth of the way, so the colour stays at about (0.167, 0.167, 0.167, 0.833).
    tween.Stop(false);
    EXPECT_EQ(stops, 1);
    EXPECT_NE(sprite->color, tween.origin) << "no rollback unless asked";
    // The tween is idle by now, but the colour taken at Play is still kept and can be put back.
    tween.Stop(true);
    EXPECT_EQ(stops, 1);
    // Exact equality holds because the kept colour is copied back, not blended.
    EXPECT_EQ(sprite->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));

    // With this flag a tween that runs out rolls back by itself, without a call to Stop; 70 steps
    // take it past the 60 of the curve.
    tween.rollbackOrigin = true;
    tween.Play(true);
    Step(70);
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(sprite->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f)) << "rolled back at its end";
}

TEST_F(TweenCurveTest, ARepeatingCurvePlaysUntilStopped) {
    TweenCurveSpriteColor& tween = MakeTween();
    tween.animationCurve.wrapMode = CurveWrapMode::PingPong;
    // Every second pass runs backwards: 1.25 gives 2 - 1.25 = 0.75, and 2.25 is a quarter into a
    // forward pass again.
    EXPECT_NEAR(tween.animationCurve.Evaluate(1.25f), 0.75f, 1e-5f);
    EXPECT_NEAR(tween.animationCurve.Evaluate(2.25f), 0.25f, 1e-5f);
    tween.Play(true);
    // These are 3.33 seconds, more than three passes; a wrapping curve has no end at which to
    // stop.
    Step(200);
    EXPECT_TRUE(tween.isPlay());
    EXPECT_EQ(stops, 0);
}

// Every kind of tween, halfway through a curve that overshoots to 1.5: nodes
// stop at their end value, colours and alpha overshoot; a rollback puts back
// what was there at Play.
TEST_F(TweenCurveTest, EveryKindBlendsItsPropertyClampingOnlyNodesAndRollsBack) {
    // One row for each kind of tween. Reading the property as a single float lets one loop check
    // them all, with the expected value half a second into the play.
    struct Case {
        const char* name;
        // Makes the object and its tween; the property starts at `before`.
        std::function<TweenCurve&(GameObject&)> make;
        std::function<float(GameObject&)> read;
        float before;
        float halfway;
    };
    // The mesh row captures this by reference, so it has to live as long as the table.
    const auto material = [](GameObject& object) -> Material& {
        return *object.GetComponent<MeshRenderer>()->material();
    };
    const Case cases[] = {
        {"position",
         [](GameObject& o) -> TweenCurve& {
             // The start at 5 is not the end value, so getting back there is the rollback's work.
             // The factor 1.5 is held at 1, which gives the end value 2.
             o.transform().SetPosition({5.0f, 0.0f, 0.0f});
             auto& t = o.AddComponent<TweenCurvePosition>();
             t.To = {2.0f, 0.0f, 0.0f};
             return t;
         },
         [](GameObject& o) { return o.transform().position().x; }, 5.0f, 2.0f},
        {"local position",
         [](GameObject& o) -> TweenCurve& {
             // Passing false keeps the child's local position of zero, so it lands at x 10 with
             // its parent. The local end value 2 then reads as 12 in the world, where a tween in
             // world space would end at 2.
             GameObject& parent = GameObject::Create("Parent");
             parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
             o.transform().SetParent(&parent.transform(), false);
             auto& t = o.AddComponent<TweenCurvePosition>();
             t.isLocal = true;
             t.To = {2.0f, 0.0f, 0.0f};
             return t;
         },
         [](GameObject& o) { return o.transform().position().x; }, 10.0f, 12.0f},
        {"scale",
         [](GameObject& o) -> TweenCurve& {
             o.transform().SetLocalScale(glm::vec3(0.5f));
             auto& t = o.AddComponent<TweenCurveScale>();
             // Unclamped, the factor 1.5 would give 1 + 1.5 * 2 = 4; the expected 3 shows that the
             // scale is held at its end.
             t.From = glm::vec3(1.0f);
             t.To = glm::vec3(3.0f);
             return t;
         },
         [](GameObject& o) { return o.transform().localScale().x; }, 0.5f, 3.0f},
        {"rotation",
         [](GameObject& o) -> TweenCurve& {
             o.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
             auto& t = o.AddComponent<TweenCurveRotation>();
             t.To = {0.0f, 90.0f, 0.0f};
             return t;
         },
         [](GameObject& o) { return o.transform().eulerAngles().y; }, 30.0f, 90.0f},
        {"mesh colour",
         [](GameObject& o) -> TweenCurve& {
             // The object gets a material of its own, so the tween's colour reaches no other mesh.
             auto own = std::make_shared<Material>();
             own->color = {0.2f, 0.2f, 0.2f, 1.0f};
             o.AddComponent<MeshRenderer>(MeshBuilder::Box(glm::vec3(1.0f)), own);
             auto& t = o.AddComponent<TweenCurveMeshColor>();
             // With From at zero and To left at its default, the expected 1.5 is the curve's
             // factor itself.
             t.From = glm::vec4(0.0f);
             return t;
         },
         [&](GameObject& o) { return material(o).color.r; }, 0.2f, 1.5f},
        {"image colour",
         [](GameObject& o) -> TweenCurve& {
             o.AddComponent<Image>().color = {0.2f, 0.2f, 0.2f, 1.0f};
             auto& t = o.AddComponent<TweenCurveUIColor>();
             t.From = glm::vec4(0.0f);
             return t;
         },
         [](GameObject& o) { return o.GetComponent<Image>()->color.r; }, 0.2f, 1.5f},
        {"sprite colour",
         [](GameObject& o) -> TweenCurve& {
             o.AddComponent<SpriteRenderer>().color = {0.2f, 0.2f, 0.2f, 1.0f};
             auto& t = o.AddComponent<TweenCurveSpriteColor>();
             t.From = glm::vec4(0.0f);
             return t;
         },
         [](GameObject& o) { return o.GetComponent<SpriteRenderer>()->color.r; }, 0.2f, 1.5f},
    };
    for (const Case& c : cases) {
        GameObject& object = GameObject::Create(c.name);
        TweenCurve& tween = c.make(object);
        // The curve of the overshoot test, at 1.5 after half a second, replaces the default ramp
        // before Play.
        tween.animationCurve = AnimationCurve({{0.0f, 0.0f, 0.0f, 8.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
        ASSERT_NEAR(c.read(object), c.before, 1e-4f) << c.name;
        tween.Play(true);
        Step(30);
        EXPECT_NEAR(c.read(object), c.halfway, 0.02f) << c.name;
        // Stopped in mid-run: the property returns to what it was at Play, not to From.
        tween.Stop(true);
        EXPECT_NEAR(c.read(object), c.before, 1e-4f) << c.name;
    }
}

TEST_F(TweenCurveTest, TextAlphaKeepsItsColourAndRollsBackToTheLastAlpha) {
    GameObject& object = GameObject::Create("Label");
    Text& label = object.AddComponent<Text>();
    label.color = {0.1f, 0.2f, 0.3f, 0.9f};
    auto& fade = object.AddComponent<TweenCurveUITextAlpha>();
    // The starting alpha of 0.9 has no part in the blend. A quarter of the ramp gives 0.25, where
    // scaling 0.9 would give 0.225, outside the tolerance.
    fade.Play(true);
    Step(15);
    EXPECT_NEAR(label.color.a, 0.25f, 0.01f);
    EXPECT_EQ(glm::vec3(label.color), glm::vec3(0.1f, 0.2f, 0.3f));
    // Unlike the other kinds, this rollback does not restore the value from before Play, so a
    // caller that needs the 0.9 again has to keep it.
    fade.Stop(true);
    EXPECT_NEAR(label.color.a, 0.25f, 0.01f);
}

TEST_F(TweenCurveTest, ScreenPositionTweenPlacesItsNodeThroughTheCamera) {
    GameObject& eye = GameObject::Create("Camera");
    Camera& view = eye.AddComponent<Camera>();
    GameObject& marker = GameObject::Create("Marker");
    auto& move = marker.AddComponent<TweenCurveScreenPositionUI>();
    // The z of a screen point is its depth from the camera, so From and To are the same spot on
    // the screen, at depths 10 and 20.
    const glm::vec3 centre = view.WorldToScreenPoint({0.0f, 0.0f, 10.0f});
    move.From = centre;
    move.To = {centre.x, centre.y, 20.0f};
    // Without a camera a screen point cannot be turned into a place in the world, so the marker
    // stays where it was made.
    move.Play(true);
    Step(5);
    EXPECT_EQ(marker.transform().position(), glm::vec3(0.0f)) << "no camera: nothing moves";
    move.SetCamera(view);
    // Played with overlay, so the tween starts from the beginning with its camera, and 70 steps
    // carry it to the end.
    move.Play(true);
    Step(70);
    // The camera stands at the origin, so depth 20 in the middle of its view is the world point
    // (0, 0, 20).
    EXPECT_NEAR(marker.transform().position().z, 20.0f, 1e-3f);
    EXPECT_NEAR(marker.transform().position().x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace gemfall::test
