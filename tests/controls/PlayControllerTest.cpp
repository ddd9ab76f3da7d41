/*
 * Checks the way from input to fighter. The stick's output is turned by the camera's heading into
 * controller_->move, which sets the fighter walking, while Space, the pad, the attack button and
 * floor taps set attackTry. The remaining tests cover the fighter's hooks back into the controls,
 * the guides, and what is shown as fighters and modes change. Deflect and Release call the stick's
 * handlers directly, so frames must run before the fighter reacts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "ControlsFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace gemfall::test {
namespace {

class PlayControllerTest : public ControlsTest {
protected:
    // Pushes the stick by `share` of its travel along `dir`, as a finger
    // does below the interface's drag threshold.
    void Deflect(glm::vec2 dir, float share) {
        // One event object serves press and drag, so both carry the same pointer. Pressing on the
        // base's centre makes the offset exactly the share: 0.05 x 96 = 4.8.
        PointerEventData data;
        data.position = BaseScreen();
        Stick().OnPointerDown(data);
        data.position += dir * share * Stick().controllerSize.x;
        Stick().OnDrag(data);
    }
    // Needed after Deflect, as the stick otherwise stays held and deflected.
    void Release() {
        PointerEventData data;
        data.position = BaseScreen();
        Stick().OnPointerUp(data);
    }
    // Reads the object's own active flag, and counts a missing or destroyed object as not shown.
    bool Shown(const ObjectRef<GameObject>& object) {
        return object.Get() != nullptr && object.Get()->activeSelf();
    }
};

TEST_F(PlayControllerTest, TheDeadZoneStandsTheFighterAndBeyondItMovesWithTheStickLength) {
    PlayCharacter& fighter = StartMatch();
    struct Case {
        float share;
        bool moves;
    };
    // The limit lies above 0.04 and no higher than 0.05. Beyond it the length is passed on
    // unscaled: a share of 0.3 gives a move of length 0.3, not one measured from the edge of the
    // dead zone.
    const Case cases[] = {{0.04f, false}, {0.05f, true}, {0.3f, true}, {1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        // Cleared by hand so that the values read below come from this case and not from the one
        // before.
        controller_->move = glm::vec3(0.0f);
        Deflect({0.0f, 1.0f}, c.share);
        Step(3);
        if (c.moves) {
            EXPECT_EQ(fighter.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::move);
            EXPECT_NEAR(glm::length(controller_->move), c.share, kEps);
            EXPECT_NEAR(controller_->move.z, c.share, kEps);
        } else {
            EXPECT_EQ(fighter.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::stand);
            EXPECT_EQ(controller_->move, glm::vec3(0.0f));
        }
        Release();
        Step(2);
        EXPECT_EQ(fighter.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::stand);
    }
}

TEST_F(PlayControllerTest, TheCameraHeadingTurnsTheMoveOntoTheGround) {
    PlayCharacter& fighter = StartMatch();
    // Turns the heading by 90 degrees and keeps the pitch. The pitch must not shorten the move,
    // which is why its full length is expected along x.
    camera_->GetCamera()->transform().SetLocalEulerAngles(
        {ControlsBuilder::kCameraPitch, 90.0f, 0.0f});
    const glm::vec3 start = fighter.transform().position();
    Deflect({0.0f, 1.0f}, 1.0f);
    Step(30);
    // Stick up is the camera's forward on the ground: +x, not +z.
    EXPECT_NEAR(controller_->move.x, 1.0f, kEps);
    EXPECT_NEAR(controller_->move.z, 0.0f, kEps);
    const glm::vec3 walked = fighter.transform().position() - start;
    EXPECT_GT(walked.x, 1.0f);
    EXPECT_NEAR(walked.z, 0.0f, 0.05f);
}

TEST_F(PlayControllerTest, KeysAndAControllerGiveTheFighterTheSameMove) {
    PlayCharacter& fighter = StartMatch();
    Hold(Key::W, true);
    Hold(Key::D, true);
    Step(2);
    const glm::vec3 byKeys = controller_->move;
    EXPECT_EQ(fighter.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::move);
    Hold(Key::W, false);
    Hold(Key::D, false);
    Step(2);
    EXPECT_EQ(fighter.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::stand);
    // Zeroed so that the comparison with byKeys cannot pass on a value left over from the keys.
    controller_->move = glm::vec3(0.0f);
    Queue([](InputState& in) { in.controllerStick = glm::vec2(std::sqrt(0.5f)); });
    Step(2);
    EXPECT_NEAR(glm::length(controller_->move - byKeys), 0.0f, kEps);
    EXPECT_NEAR(byKeys.x, std::sqrt(0.5f), kEps);
    EXPECT_NEAR(byKeys.z, std::sqrt(0.5f), kEps);
}

TEST_F(PlayControllerTest, SpaceAControllersAAndTheButtonAttack) {
    PlayCharacter& fighter = StartMatch();
    EXPECT_FALSE(fighter.attackTry);
    Queue([](InputState& in) { in.SetKey(Key::Space, true); });
    Step();
    EXPECT_TRUE(fighter.attackTry);
    // Clears attackTry, so that the next check sees a new attack or none. Space is never released
    // in this test, which makes the next frame a held one.
    fighter.OnAttackStop();
    // Held, Space attacks once.
    Step();
    EXPECT_FALSE(fighter.attackTry);
    Queue([](InputState& in) {
        in.controllerAttackHeld = true;
        in.controllerAttackPressed = true;
    });
    Step();
    EXPECT_TRUE(fighter.attackTry);
    fighter.OnAttackStop();
    // The centre is taken from the laid-out rectangle, so the tap hits the button wherever the
    // layout puts it.
    const glm::vec2 button = controller_->ButtonAttack.Get()
                                 ->gameObject()
                                 .GetComponent<RectTransform>()
                                 ->screenRect()
                                 .center();
    Down(button);
    Up(button);
    // The attack outlasts the lift here, unlike a floor tap in touch mode, where lifting clears
    // attackTry.
    EXPECT_TRUE(fighter.attackTry);
}

TEST_F(PlayControllerTest, TheFightersHooksReachTheControls) {
    PlayCharacter& fighter = StartMatch();
    // Checked with an assertion because the next line calls the hook, which must not be empty.
    ASSERT_TRUE(fighter.hud.RightPadState);
    fighter.hud.RightPadState(0.25f);
    EXPECT_FLOAT_EQ(controller_->rightPadState.Get()->fillAmount, 0.25f);
    Hold(Key::A, true);
    Step();
    ASSERT_NE(Stick().Horizontal, 0.0f);
    Hold(Key::A, false);
    Down(BaseScreen());
    MoveTo(BaseScreen() + glm::vec2(60.0f, 0.0f));
    // Makes sure the stick is really deflected, by 60 / 96 = 0.625; otherwise the reset below
    // would prove nothing.
    ASSERT_GT(Stick().Horizontal, 0.0f);
    // The player's death stops the stick.
    ASSERT_TRUE(fighter.stopControls);
    // The finger is still down and no lift is sent, so the hook alone has to bring the base and
    // PointPosition back to rest.
    fighter.stopControls();
    EXPECT_EQ(Stick().WorldPosition(Base()), Stick().InitPos);
    EXPECT_EQ(Stick().PointPosition, glm::vec2(0.0f));
}

TEST_F(PlayControllerTest, GuidesShowOnlyOnTheFirstMatch) {
    for (int battles : {0, 1, 7}) {
        SCOPED_TRACE(battles);
        PlayCharacter& fighter = StartMatch(battles);
        // The guides depend on the number of battles passed to StartMatch: zero shows them, one or
        // more keeps them hidden.
        const bool first = battles == 0;
        EXPECT_EQ(Shown(controller_->leftGuide), first);
        EXPECT_EQ(Shown(controller_->rightGuide), first);
        Deflect({1.0f, 0.0f}, 0.5f);
        Step(2);
        // Pushing the stick hides the left guide and leaves the right one alone. On the first
        // match, letting go brings the left guide back.
        EXPECT_FALSE(Shown(controller_->leftGuide));
        EXPECT_EQ(Shown(controller_->rightGuide), first);
        Release();
        Step(2);
        EXPECT_EQ(Shown(controller_->leftGuide), first);
        // The controller gives up the fighter before it is destroyed, and the next round starts a
        // new one.
        controller_->SetCharacter(nullptr);
        Object::DestroyImmediate(fighter.gameObject());
    }
}

TEST_F(PlayControllerTest, HandingOverAndTakingAwayTheFighter) {
    int hintOn = 0;
    int hintOff = 0;
    // The conditional yields the variable itself, so the increment lands on the counter that was
    // chosen.
    controller_->setJoystickGuideEnable = [&](bool on) { ++(on ? hintOn : hintOff); };
    // Hidden until a mode is chosen.
    EXPECT_FALSE(Shown(controller_->m_inpul_left));
    EXPECT_FALSE(Shown(controller_->m_inpul_Right));
    PlayCharacter& fighter = StartMatch();
    EXPECT_TRUE(Shown(controller_->m_inpul_left));
    EXPECT_FALSE(Shown(controller_->m_inpul_Right));
    EXPECT_EQ(hintOn, 1);
    controller_->SetCharacter(nullptr);
    EXPECT_FALSE(Shown(controller_->m_inpul_left));
    EXPECT_EQ(hintOff, 1);
    // Without a fighter the stick commands nobody.
    controller_->OnSelectPadMode(false);
    Hold(Key::W, true);
    Step(3);
    // The fighter still exists and W is down, so standing shows that the controller no longer
    // commands it.
    EXPECT_EQ(fighter.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::stand);
    Hold(Key::W, false);
    controller_->OnSelectTouchMode();
    controller_->SetCharacter(&fighter);
    // Counts the touch mode and the handover together; which of the two calls switched the hint
    // off is left open.
    EXPECT_EQ(hintOff, 2);
    controller_->SetEnable(false);
    EXPECT_FALSE(controller_->gameObject().activeSelf());
    EXPECT_FALSE(Shown(controller_->m_inpul_left));
    controller_->SetEnable(true);
    // Enabling shows the left side again although touch mode was the last mode chosen.
    EXPECT_TRUE(Shown(controller_->m_inpul_left));
}

TEST_F(PlayControllerTest, TouchModeTapsAttackTheFloorPoint) {
    PlayCharacter& fighter = StartMatch();
    controller_->OnSelectTouchMode();
    Step();
    const glm::vec2 tap{900.0f, 500.0f};
    Down(tap);
    EXPECT_TRUE(controller_->onClick);
    EXPECT_TRUE(fighter.attackTry);
    // The point lies on the floor, where the camera's ray through the tap
    // meets it.
    EXPECT_NEAR(controller_->touchPos.y, 0.0f, 0.01f);
    // Projecting the point back to the screen must return the tap, within half a pixel for
    // rounding.
    const glm::vec3 seen = camera_->GetCamera()->WorldToScreenPoint(controller_->touchPos);
    EXPECT_NEAR(seen.x, tap.x, 0.5f);
    EXPECT_NEAR(seen.y, tap.y, 0.5f);
    Up(tap);
    EXPECT_FALSE(controller_->onClick);
    EXPECT_FALSE(fighter.attackTry);
    // Back in the pad mode the same tap does nothing.
    controller_->OnSelectPadMode(false);
    Step();
    // Reset to a known value, so that any write by the tap below would show.
    controller_->touchPos = glm::vec3(0.0f);
    Down(tap);
    EXPECT_FALSE(controller_->onClick);
    EXPECT_EQ(controller_->touchPos, glm::vec3(0.0f));
    Up(tap);
}

}  // namespace
}  // namespace gemfall::test
