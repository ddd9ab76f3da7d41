/*
 * Drives the two stage tools through whole engine frames, with an overhead camera shared by both
 * tests. World points are turned into screen points by that camera, so the drag test can aim the
 * pointer at a known ground spot and the town test can work out the expected label positions.
 * Scene objects must be complete before the Step whose outcome is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "match/StageItem.h"
#include "match/StageManager.h"
#include "match/StageTown.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIFixture.h"

namespace gemfall::test {
namespace {

// A camera looking straight down on the ground from 20 units up.
class StageToolsTest : public UITest {
protected:
    StageToolsTest() {
        GameObject& camera = GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0.0f, 20.0f, 0.0f});
        // The pitch of 90 degrees turns the view down the y axis, with world x still running left
        // to right on screen.
        camera.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera_ = &camera.AddComponent<Camera>();
    }

    void Press(glm::vec2 at) {
        Queue([=](InputState& in) {
            in.mousePosition = at;
            in.mousePressed[0] = true;
            in.mouseHeld[0] = true;
        });
        Step();
    }
    // Changes only the position, so the button held since Press stays held.
    void MoveTo(glm::vec2 at) {
        Queue([=](InputState& in) { in.mousePosition = at; });
        Step();
    }

    Camera* camera_ = nullptr;
};

TEST_F(StageToolsTest, APressedItemFollowsThePointerOnWholeUnitsOfTheGround) {
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().SetPosition({0.0f, 0.5f, 0.0f});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<StageItem>();
    GameObject& rock = GameObject::Create("Rock");
    rock.transform().SetPosition({-6.0f, 0.5f, 0.0f});
    rock.AddComponent<BoxCollider>();
    StageManager& tool = GameObject::Create("Tool").AddComponent<StageManager>();
    Step();

    // A press on something that is no stage item selects nothing.
    Press(glm::vec2(camera_->WorldToScreenPoint({-6.0f, 1.0f, 0.0f})));
    EXPECT_FALSE(tool.selectItem);
    EXPECT_EQ(rock.transform().position().x, -6.0f);

    // The centre of a 1280 by 720 screen: the view axis runs through the world origin, where the
    // crate stands.
    Press({640.0f, 360.0f});
    ASSERT_TRUE(tool.selectItem);
    const glm::vec2 target(camera_->WorldToScreenPoint({4.6f, 0.0f, -2.3f}));
    MoveTo(target);
    // Each ground axis is rounded down, not to the nearest unit or towards zero: 4.6 gives 4 and
    // -2.3 gives -3. The height drops from 0.5 to 0.
    EXPECT_EQ(crate.transform().position(), glm::vec3(4.0f, 0.0f, -3.0f));
    // No release: it keeps following.
    MoveTo(glm::vec2(camera_->WorldToScreenPoint({-1.5f, 0.0f, 2.5f})));
    EXPECT_EQ(crate.transform().position(), glm::vec3(-2.0f, 0.0f, 2.0f));
}

TEST_F(StageToolsTest, TheTownHandsOnScreenPointsAboveItsHealerAndAbilityStand) {
    GameObject& town = GameObject::Create("Town");
    GameObject& healer = GameObject::Create("Healer", &town.transform());
    healer.transform().SetPosition({-5.0f, 0.0f, 1.0f});
    GameObject& ability = GameObject::Create("Ability", &town.transform());
    ability.transform().SetPosition({5.0f, 0.0f, 1.0f});
    StageTown& stageTown = town.AddComponent<StageTown>();
    stageTown.healer = &healer;
    stageTown.abilityHelper = &ability;
    Step();
    // The expected point lies 3 units above the healer's own position, which is at height 0.
    EXPECT_EQ(stageTown.healerScreenPosition, camera_->WorldToScreenPoint({-5.0f, 3.0f, 1.0f}));
    EXPECT_EQ(stageTown.abilityScreenPosition, camera_->WorldToScreenPoint({5.0f, 3.0f, 1.0f}));
    EXPECT_LT(stageTown.healerScreenPosition.x, stageTown.abilityScreenPosition.x);
}

}  // namespace
}  // namespace gemfall::test
