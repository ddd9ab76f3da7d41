/*
 * Runs the controls showcase without a window and checks the chain from stick to fighter to
 * camera. The fixture points the table reader at the assets folder before the scene is built and
 * puts the earlier folder back at the end. The test then works by frame counts: two to start up,
 * 120 with the finger pushing, and 240 more, after which the stick must be at rest.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "controls/MobileInputController.h"
#include "controls/PlayCameraController.h"
#include "controls/PlayController.h"
#include "data/CSVReader.h"
#include "devtools/ControlsShowcase.h"
#include "fighter/PlayCharacter.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace gemfall::test {
namespace {

// The data folder is shared by the whole process, so leaving it changed would affect tests that
// run later.
class ControlsShowcaseTest : public EngineTest {
protected:
    ControlsShowcaseTest() : previous_(CSVReader::GetDataFolder()) {
        CSVReader::SetDataFolder(GEMFALL_ASSETS_DIR);
    }
    ~ControlsShowcaseTest() override { CSVReader::SetDataFolder(previous_); }

private:
    std::filesystem::path previous_;
};

// Headless as in a window: the scripted finger walks the fighter up and to
// the right, the camera follows inside the arena's rectangle, and the lift
// puts the stick back to rest.
TEST_F(ControlsShowcaseTest, TheScriptedFingerWalksTheFighterAndTheCameraFollows) {
    BuildControlsShowcase();
    Step(2);
    auto* showcase = engine().components().FindActive<ControlsShowcase>();
    ASSERT_NE(showcase, nullptr);
    PlayCharacter* fighter = showcase->fighter.Get();
    ASSERT_NE(fighter, nullptr);
    PlayCameraController* camera = PlayCameraController::Find();
    ASSERT_NE(camera, nullptr);
    // The rectangle is stored as smallest x, largest x, smallest z, largest z; the checks at the
    // end read its parts in that order.
    EXPECT_EQ(camera->boundary, glm::vec4(-8.0f, 8.0f, -25.0f, 5.0f));
    EXPECT_EQ(camera->Player.Get(), &fighter->gameObject());
    const glm::vec3 start = fighter->transform().position();
    Step(120);
    MobileInputController* stick = PlayController::Find()->GetLeftStick();
    // A length of 1 is a full push, so the two bounds below only pin its direction, up and to the
    // right.
    EXPECT_NEAR(glm::length(stick->PointPosition), 1.0f, 1e-3f);
    EXPECT_GT(stick->Horizontal, 0.5f);
    EXPECT_GT(stick->Vertical, 0.2f);
    const glm::vec3 walked = fighter->transform().position() - start;
    EXPECT_GT(walked.x, 0.5f);
    EXPECT_GT(walked.z, 0.1f);
    Step(240);
    EXPECT_EQ(stick->PointPosition, glm::vec2(0.0f));
    EXPECT_EQ(fighter->GetCurrentMoveState(), PlayCharacter::CharacterMoveState::stand);
    const glm::vec3 at = camera->transform().position();
    // The thousandth of slack allows for float rounding when the camera rests exactly on an edge.
    EXPECT_GE(at.x, camera->boundary.x - 1e-3f);
    EXPECT_LE(at.x, camera->boundary.y + 1e-3f);
    EXPECT_GE(at.z, camera->boundary.z - 1e-3f);
    EXPECT_LE(at.z, camera->boundary.w + 1e-3f);
}

}  // namespace
}  // namespace gemfall::test
