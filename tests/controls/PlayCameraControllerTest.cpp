/*
 * Moves a target object around and checks where the camera comes to rest. The camera glides
 * towards the target's x and the target's z plus DistanceZ, held inside the boundary rectangle,
 * while its height and angles stay as they were. Two shakes are covered as well: a hard hit plays
 * an animation on the camera's base object, and the positional shake moves the camera itself and
 * suspends following until it ends. Most tests set a position, run frames, then compare.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "ControlsFixture.h"
#include "content/StageBuilder.h"
#include "data/CSVReader.h"
#include "match/StageInfo.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"

namespace gemfall::test {
namespace {

class PlayCameraControllerTest : public ControlsTest {
protected:
    // Uses camera_ in its body, so the ControlsTest constructor must already have built it.
    PlayCameraControllerTest() : target_(GameObject::Create("Target")) {
        camera_->SetCharacter(&target_);
    }
    glm::vec3 CameraAt() const { return camera_->transform().position(); }
    // Long enough for the glide to settle.
    void Settle() { Step(240); }

    // A plain reference to a scene object: once a test destroys the target, this must not be used
    // again.
    GameObject& target_;
};

TEST_F(PlayCameraControllerTest, FollowsAtItsDistanceAndKeepsItsHeightAndAngle) {
    const glm::vec3 before = CameraAt();
    const glm::vec3 angles = camera_->transform().eulerAngles();
    target_.transform().SetPosition({4.0f, 0.0f, 6.0f});
    // The target's z of 6 plus a DistanceZ of -10 gives -4. Settling takes 240 frames, four
    // seconds at 1/60 s each.
    Settle();
    EXPECT_NEAR(CameraAt().x, 4.0f, kEps);
    EXPECT_NEAR(CameraAt().z, 6.0f + camera_->DistanceZ, kEps);
    EXPECT_EQ(CameraAt().y, before.y);
    EXPECT_NEAR(glm::length(camera_->transform().eulerAngles() - angles), 0.0f, kEps);
}

TEST_F(PlayCameraControllerTest, StopsAtTheRectangleAndSlidesAlongItsEdge) {
    // The order is lowest x, highest x, lowest z, highest z. The limits apply to the camera, not
    // to the fighter.
    camera_->boundary = {-5.0f, 5.0f, -20.0f, 0.0f};
    struct Case {
        glm::vec3 fighter;
        float x;
        float z;
    };
    // DistanceZ is -10.
    const Case cases[] = {
        {{20.0f, 0.0f, 5.0f}, 5.0f, -5.0f},      {{20.0f, 0.0f, -3.0f}, 5.0f, -13.0f},
        {{20.0f, 0.0f, 30.0f}, 5.0f, 0.0f},      {{-2.0f, 0.0f, 30.0f}, -2.0f, 0.0f},
        {{-40.0f, 0.0f, -40.0f}, -5.0f, -20.0f},
    };
    // The axes are limited separately. A fighter at (20, 5) asks for (20, -5) and gets (5, -5);
    // one at (-40, -40) asks for (-40, -50) and gets the corner (-5, -20).
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fighter.x << "," << c.fighter.z);
        target_.transform().SetPosition(c.fighter);
        Settle();
        EXPECT_NEAR(CameraAt().x, c.x, kEps);
        EXPECT_NEAR(CameraAt().z, c.z, kEps);
    }
    // Walking along the outside of the right edge, the camera slides with it.
    target_.transform().SetPosition({20.0f, 0.0f, 8.0f});
    Settle();
    for (int i = 0; i < 20; ++i) {
        target_.transform().SetPosition({20.0f, 0.0f, 8.0f - 0.2f * static_cast<float>(i)});
        Step();
        EXPECT_NEAR(CameraAt().x, 5.0f, kEps);
    }
    // The fighter ends at z = 8 - 19 x 0.2 = 4.2, so the goal is -5.8. The camera trails behind
    // while gliding, hence the looser limit.
    EXPECT_LT(CameraAt().z, -2.5f);
}

TEST_F(PlayCameraControllerTest, GlidesToANewFighterInsteadOfJumping) {
    Settle();
    GameObject& next = GameObject::Create("Next");
    next.transform().SetPosition({10.0f, 0.0f, 10.0f});
    camera_->SetCharacter(&next);
    // Taking the camera's own height leaves the horizontal distance alone to be measured.
    const glm::vec3 goal{10.0f, CameraAt().y, 10.0f + camera_->DistanceZ};
    float last = glm::length(goal - CameraAt());
    Step();
    EXPECT_GT(glm::length(goal - CameraAt()), 5.0f) << "no jump";
    // Closer every frame, never past the goal.
    for (int i = 0; i < 120; ++i) {
        Step();
        const float now = glm::length(goal - CameraAt());
        EXPECT_LE(now, last + kEps);
        // The distance by itself would miss an overshoot that lands nearer on the far side, so x
        // is checked too.
        EXPECT_LE(CameraAt().x, 10.0f + kEps);
        last = now;
    }
    EXPECT_NEAR(last, 0.0f, 0.01f);
}

TEST_F(PlayCameraControllerTest, StaysWhereItIsWithoutAFighter) {
    target_.transform().SetPosition({6.0f, 0.0f, 0.0f});
    // Five frames leave the camera in mid-glide, so standing still afterwards cannot be mistaken
    // for having arrived.
    Step(5);
    camera_->SetCharacter(nullptr);
    const glm::vec3 at = CameraAt();
    Step(60);
    EXPECT_EQ(CameraAt(), at);
    // A destroyed fighter is no fighter either.
    camera_->SetCharacter(&target_);
    Step(5);
    const glm::vec3 then = CameraAt();
    // The camera is not told about this and still has the target from SetCharacter; it has to
    // notice by itself that the object is gone.
    Object::DestroyImmediate(target_);
    Step(60);
    EXPECT_EQ(CameraAt(), then);
}

TEST_F(PlayCameraControllerTest, ARectangleGivenTheWrongWayRoundPinsToItsUpperLimit) {
    // Both pairs have the lower limit above the upper one. The result is as if the upper limit
    // were applied last: x = 10 stays above 3, then is cut to -3, and x = -10 is raised to 3, then
    // cut to -3.
    camera_->boundary = {3.0f, -3.0f, 4.0f, -4.0f};
    for (float x : {-10.0f, 0.0f, 10.0f}) {
        SCOPED_TRACE(x);
        target_.transform().SetPosition({x, 0.0f, x});
        Settle();
        EXPECT_NEAR(CameraAt().x, -3.0f, kEps);
        EXPECT_NEAR(CameraAt().z, -4.0f, kEps);
    }
}

TEST_F(PlayCameraControllerTest, AHardHitOnThePlayerShakesTheBaseAndItSettles) {
    PlayCharacter& fighter = StartMatch();
    EXPECT_EQ(camera_->Player.Get(), &fighter.gameObject());
    Step(30);
    GameObject& base = *camera_->cameraBase.Get();
    auto& shake = *base.GetComponent<Animation>();
    EXPECT_FALSE(shake.isPlaying()) << "no shake before a hit";
    // The fourth argument decides about the shake; the second hit below differs in nothing else.
    // The clip has to be playing at once, before a frame has run.
    fighter.Attacked(1, 1.0f, false, true, true);
    EXPECT_TRUE(shake.IsPlaying(shake.defaultClip));
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step();
        largest = std::max(largest, glm::length(base.transform().localPosition()));
    }
    // The clip has to swing out by more than 0.1 and be back at zero within the 30 frames.
    EXPECT_GT(largest, 0.1f);
    EXPECT_NEAR(glm::length(base.transform().localPosition()), 0.0f, kEps);
    // A hit without a hit motion does not shake.
    fighter.Attacked(1, 1.0f, false, false, true);
    Step();
    EXPECT_NEAR(glm::length(base.transform().localPosition()), 0.0f, kEps);
}

TEST_F(PlayCameraControllerTest, ThePositionalShakeJittersThenReturns) {
    Settle();
    const glm::vec3 home = camera_->transform().localPosition();
    // The place to return to and the timer are set before shakeMode is switched on, since the
    // shake runs from these two values.
    camera_->originalPos = home;
    camera_->updateTime = 0.0f;
    camera_->shakeMode = true;
    // No following while it runs.
    target_.transform().SetPosition({30.0f, 0.0f, 30.0f});
    int frames = 0;
    // The frame limit keeps a shake that never ends from hanging the test.
    while (camera_->shakeMode && frames < 10) {
        Step();
        ++frames;
        // Asked again after the step, because the last frame clears the flag and puts the camera
        // home, where the offset is zero.
        if (camera_->shakeMode) {
            EXPECT_GT(glm::length(camera_->transform().localPosition() - home), 0.0f);
            EXPECT_LE(glm::length(camera_->transform().localPosition() - home),
                      camera_->shakeAmount + kEps);
        }
    }
    // 0.05 s of a 1/60 s step.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(camera_->transform().localPosition(), home);
    camera_->ResetPosition();
    EXPECT_EQ(camera_->transform().localPosition(), camera_->initPos);
}

TEST_F(PlayCameraControllerTest, TakesEachArenasRectangleFromItsStageFile) {
    const auto previous = CSVReader::GetDataFolder();
    CSVReader::SetDataFolder(GEMFALL_ASSETS_DIR);
    GameObject* arena = StageBuilder::BuildTemplate("arena_01.json");
    // The data folder is shared state. It is put back before the assertion, which would leave the
    // test early and keep the changed folder for later tests.
    CSVReader::SetDataFolder(previous);
    ASSERT_NE(arena, nullptr);
    camera_->SetStageBoundary(*arena->GetComponent<StageInfo>());
    EXPECT_EQ(camera_->boundary, glm::vec4(-8.0f, 8.0f, -25.0f, 5.0f));
}

}  // namespace
}  // namespace gemfall::test
