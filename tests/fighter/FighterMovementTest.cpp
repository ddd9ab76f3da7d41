/*
 * Walks, turns, lifts and attacks with fighters, then compares positions, directions and states
 * after a set number of frames. Sixty frames make one second, so a fighter at speed 6 covers 0.1
 * units a frame, and the tolerances are chosen with that in mind. Each fighter from Spawn gets one
 * frame before its first order. Fighters of earlier cases stay in the scene, so loops over cases
 * put each new one somewhere else.
 */
#include <glm/geometric.hpp>

#include "FighterFixture.h"
#include "RecordingBrain.h"
#include "core/SceneObjectPool.h"
#include "fighter/CharacterAnimation.h"
#include "fighter/CharacterMovement.h"
#include "fighter/WeaponThrow.h"
#include "match/StageInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"

namespace gemfall::test {
namespace {

using MoveState = PlayCharacter::CharacterMoveState;
using State = PlayCharacter::CharacterState;

// Upright wall slabs, deep into the floor so rays at foot height meet them.
void Wall(const glm::vec3& center, const glm::vec3& size) {
    // Only x and z of the arguments count. The box is centred at height 1 and is 4 tall, so it
    // reaches from -1 to 3.
    MakeBox("Wall", {center.x, 1.0f, center.z}, {size.x, 4.0f, size.z}, "Wall");
}

TEST_F(FighterTest, WalksAtTheTableSpeedAndSlower_WhenSlowed) {
    struct Case {
        const char* name;
        float speedFactor;
    };
    const Case cases[] = {{"table speed", 1.0f}, {"slowed to half", 0.5f}};
    float z = 0.0f;
    for (const Case& c : cases) {
        PlayCharacter& fighter = Spawn(1, {0.0f, 0.0f, z});
        Step(1);
        EXPECT_FLOAT_EQ(fighter.currentSpeed, kSpeed) << c.name;
        // The speed is overwritten only after the table's value has been checked, so one case
        // covers both the source of the speed and its use.
        fighter.currentSpeed = kSpeed * c.speedFactor;
        fighter.OnMove({1.0f, 0.0f, 0.0f});
        Step(60);
        // One second gives 6 units at full speed and 3 at half; the slack of 0.15 is one and a
        // half frames of walking at full speed.
        EXPECT_NEAR(fighter.transform().position().x, kSpeed * c.speedFactor, 0.15f) << c.name;
        EXPECT_NEAR(fighter.transform().position().z, z, 1e-3f) << c.name;
        // The next fighter walks in a lane of its own, clear of the one still standing in this
        // lane.
        z += 5.0f;
    }
}

TEST_F(FighterTest, TurnsTowardItsWalkingDirectionAFifthOfTheWayEachFrame) {
    PlayCharacter& fighter = Spawn(1, {0.0f, 0.0f, 0.0f});
    Step(1);
    fighter.OnMove({1.0f, 0.0f, 0.0f});
    // The wanted angle is set within the call, while the body turns only as frames pass.
    EXPECT_FLOAT_EQ(fighter.frontRotate.y, 90.0f);
    Step(1);
    // A fifth of the 90 degrees is 18. Each frame closes a fifth of what is left, so after 60 more
    // the rest is far below the tolerance.
    EXPECT_NEAR(fighter.transform().eulerAngles().y, 18.0f, 0.05f);
    Step(60);
    EXPECT_NEAR(fighter.transform().eulerAngles().y, 90.0f, 0.05f);

    // Behind and to the left: the short way round, through 180.
    fighter.OnMove({-1.0f, 0.0f, -1.0f});
    // The new direction lies at -135 degrees, the same as 225. From 90 that is 135 degrees one way
    // round and 225 the other.
    Step(90);
    EXPECT_NEAR(fighter.transform().eulerAngles().y, 225.0f, 0.05f);
}

TEST_F(FighterTest, BrainSteeringIntoWallsTurnsAwayInTheOrderOfPreference) {
    // The brain wants to go along +z; walls sit 1.5 units off.
    struct Case {
        const char* name;
        bool front, right, left;
        glm::vec3 expected;
    };
    // Sixty degrees off +z is (0.866, 0, 0.5), already of length 1, so it can be compared with the
    // fighter's direction as it stands. The side to +x is tried first, then its mirror image, and
    // straight back is the last resort.
    const glm::vec3 plus60{std::sin(glm::radians(60.0f)), 0.0f, 0.5f};
    const glm::vec3 minus60{-plus60.x, 0.0f, 0.5f};
    const Case cases[] = {
        {"open", false, false, false, {0.0f, 0.0f, 1.0f}},
        {"wall ahead", true, false, false, plus60},
        {"wall ahead and right", true, true, false, minus60},
        {"corner pocket", true, true, true, {0.0f, 0.0f, -1.0f}},
    };
    // Cases stand 20 units apart. The slabs are 6 long and reach 3 to either side, so no fighter
    // meets the walls of another case.
    float x = 0.0f;
    for (const Case& c : cases) {
        if (c.front) {
            Wall({x, 0.0f, 1.5f}, {6.0f, 0.0f, 0.2f});
        }
        if (c.right) {
            Wall({x + 1.5f, 0.0f, 0.0f}, {0.2f, 0.0f, 6.0f});
        }
        if (c.left) {
            Wall({x - 1.5f, 0.0f, 0.0f}, {0.2f, 0.0f, 6.0f});
        }
        PlayCharacter& fighter = Spawn(1, {x, 0.0f, 0.0f});
        Step(1);
        // The direction is chosen inside this call, so it is checked without stepping a frame. The
        // target lies straight ahead and far behind the wall.
        fighter.OnMoveTarget({x, 0.0f, 20.0f}, false);
        EXPECT_NEAR(glm::distance(fighter.moveDir, c.expected), 0.0f, 1e-4f) << c.name;
        EXPECT_EQ(fighter.currentMoveState, MoveState::move) << c.name;
        x += 20.0f;
    }
}

TEST_F(FighterTest, FighterInACornerBacksOffToTheProbeLength) {
    Wall({0.0f, 0.0f, 1.5f}, {6.0f, 0.0f, 0.2f});
    Wall({1.5f, 0.0f, 0.0f}, {0.2f, 0.0f, 6.0f});
    Wall({-1.5f, 0.0f, 0.0f}, {0.2f, 0.0f, 6.0f});
    PlayCharacter& fighter = Spawn(1, {0.0f, 0.0f, 0.0f});
    Step(1);
    // The order is given again each frame, as a brain would do, so the walls are probed from every
    // new position.
    for (int i = 0; i < 30; ++i) {
        fighter.OnMoveTarget({0.0f, 0.0f, 20.0f}, false);
        Step(1);
    }
    // It walks back until the wall ahead is a probe length (2) away, then
    // hovers there instead of pressing into the corner.
    const float wallFace = 1.4f;
    // The slab is centred at 1.5 and 0.2 thick, which puts its near face at 1.4 and the expected
    // place at -0.6. The tolerance leaves room for the fighter stepping 0.1 back and forth around
    // it.
    EXPECT_NEAR(fighter.transform().position().z, wallFace - 2.0f, 0.15f);
}

TEST_F(FighterTest, HeightClampKeepsFightersOnTheFloor) {
    struct Case {
        const char* name;
        bool heightLock;
        float liftedTo;
        float expected;
    };
    // A locked fighter is put back on the floor from any height. A free one keeps a height of 2.5,
    // but from 3.5 it drops all the way to 0 and not just to the limit.
    const Case cases[] = {
        {"locked, any rise", true, 0.5f, 0.0f},
        {"free, a low climb", false, 2.5f, 2.5f},
        {"free, above the climb limit", false, 3.5f, 0.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        // Also before the fighter plays.
        PlayCharacter& fighter = Spawn(1, {x, 0.0f, 0.0f}, c.heightLock, false);
        Step(1);
        // Setting the position directly goes round the walking code, so the clamp of the next
        // frame is what brings the fighter down.
        fighter.transform().SetPosition({x, c.liftedTo, 0.0f});
        Step(1);
        EXPECT_FLOAT_EQ(fighter.transform().position().y, c.expected) << c.name;
        x += 5.0f;
    }
}

TEST_F(FighterTest, AttackLocksTheHeightUntilItEnds) {
    PlayCharacter& fighter = Spawn(0, {0.0f, 0.0f, 0.0f}, false);
    Step(1);
    fighter.Attack({0.0f, 0.0f, 5.0f});
    EXPECT_TRUE(fighter.characterInfo->heightLock);
    // A free fighter would be allowed to keep a height of 1, so coming back to 0 shows that the
    // lock set by the attack is at work.
    fighter.transform().SetPosition({0.0f, 1.0f, 0.0f});
    Step(1);
    EXPECT_FLOAT_EQ(fighter.transform().position().y, 0.0f);
    // Forty frames outlast the attack, after which the info has the value it was spawned with.
    Step(40);
    EXPECT_EQ(fighter.currentState, State::none);
    EXPECT_FALSE(fighter.characterInfo->heightLock);
}

TEST_F(FighterTest, NearTheBattleAreaEdgeABrainWalksToTheCentre) {
    GameObject& stageObject = GameObject::Create("Stage");
    StageInfo& stage = stageObject.AddComponent<StageInfo>();
    GameObject& disc = GameObject::Create("BattleArea");
    disc.transform().SetPosition({2.0f, 0.0f, 0.0f});
    stage.battleArea = &disc;
    stage.startBattleAreaScale = true;
    // The scale acts as a radius here, so the edge is 10 units from the centre at x = 2. The
    // second fighter is 7.5 out, 2.5 from the edge, and the third 8 out, 2 from it; both are
    // inside the margin of 3. The first is only 4 out.
    stage.battleAreaScale = 10.0f;

    struct Case {
        const char* name;
        glm::vec3 at;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"well inside", {2.0f, 0.0f, -4.0f}, {1.0f, 0.0f, 0.0f}},
        {"within 3 of the edge", {2.0f, 0.0f, -7.5f}, {0.0f, 0.0f, 1.0f}},
        {"near the edge, target outside", {10.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        PlayCharacter& fighter = Spawn(1, c.at);
        fighter.stage = &stage;
        Step(1);
        // The target is outside the area in each case, and the first fighter still heads for it:
        // what decides is the distance of the fighter itself from the edge.
        const glm::vec3 target = c.at + glm::vec3(20.0f, 0.0f, 0.0f);
        fighter.OnMoveTarget(target, false);
        EXPECT_NEAR(glm::distance(fighter.moveDir, c.expected), 0.0f, 1e-4f) << c.name;
    }
}

// Notes the damage it is dealt instead of taking it.
class DamageLog final : public PlayCharacter {
public:
    // Copies the object as a DamageLog, notes included, so a clone keeps writing down its hits.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<DamageLog>(*this); }
    std::vector<std::pair<int, float>> hits;
    // Returns 1, the result of a hit that hurts but does not kill. HP is never touched, so the
    // fighter lives through as many hits as the test needs.
    int Attacked(int enemyIndex, float amount, bool, bool, bool) override {
        hits.emplace_back(enemyIndex, amount);
        return 1;
    }
};

TEST_F(FighterTest, OutsideTheBattleAreaAFighterIsHurtTwiceASecond) {
    GameObject& stageObject = GameObject::Create("Stage");
    StageInfo& stage = stageObject.AddComponent<StageInfo>();
    stage.startBattleAreaScale = true;
    stage.battleAreaScale = 5.0f;

    // Spawn would copy the plain template, so this fighter is put together by hand, with its own
    // capsule and a source for its model. The lambda reaches the builder through the fixture,
    // which outlives the fighter's use in the test.
    GameObject& object = GameObject::Create("Fighter");
    object.transform().SetPosition({8.0f, 0.0f, 0.0f});
    object.AddComponent<CharacterController>();
    auto& fighter = object.AddComponent<DamageLog>();
    fighter.modelSource = [this](int no, Transform& parent) -> GameObject& {
        return builder_.BuildModel(no, parent);
    };
    fighter.stage = &stage;
    auto info = std::make_shared<GamePlayCharacterInfo>();
    info->playerIndex = 1;
    info->characterNo = 1;
    fighter.SetCharacterInfo(info);
    fighter.CreateCharacter(true);
    fighter.Show();
    fighter.Ready(true);
    // Nothing happens in the first 29 frames, one hit has come by frame 31 and a second by frame
    // 61, which fits a check every half second.
    Step(29);
    EXPECT_TRUE(fighter.hits.empty());
    Step(2);
    ASSERT_EQ(fighter.hits.size(), 1u);
    // An enemy index of -1 means that no fighter dealt the damage.
    EXPECT_EQ(fighter.hits[0], (std::pair<int, float>{-1, 50.0f}));
    Step(30);
    EXPECT_EQ(fighter.hits.size(), 2u);

    // Back inside: no more; a second Ready does not run two checks.
    fighter.transform().SetPosition({0.0f, 0.0f, 0.0f});
    fighter.Ready(true);
    Step(120);
    EXPECT_EQ(fighter.hits.size(), 2u);
    // One running check adds two hits in these 60 frames, making 4 in all. A second one started by
    // the repeated Ready would have made it 6.
    fighter.transform().SetPosition({8.0f, 0.0f, 0.0f});
    Step(60);
    EXPECT_EQ(fighter.hits.size(), 4u);
    // Clearing the fighter must end the check as well; it is still outside and would otherwise be
    // hurt twice more.
    fighter.Clear();
    Step(60);
    EXPECT_EQ(fighter.hits.size(), 4u);
}

// Thrown weapons out in the arena.
int WeaponsOut(Engine& engine) {
    // Only active objects at the root of the scene are counted. A weapon hanging below a fighter
    // is not at the root, and one that has been switched off is not active.
    int count = 0;
    for (const auto& root : engine.scenes().roots()) {
        count += root->activeSelf() && root->GetComponent<WeaponThrow>() != nullptr ? 1 : 0;
    }
    return count;
}

TEST_F(FighterTest, ClipShownFollowsTheStates) {
    GameObject::Create("Pool").AddComponent<SceneObjectPool>();
    PlayCharacter& fighter = Spawn(1, {0.0f, 0.0f, 0.0f});
    RecordingBrain& brain = RecordingBrain::Attach(fighter);
    // Bound as a reference, so the checks further down read the running count and not a copy taken
    // now.
    const int& attackEnds = brain.attackEnds;
    Step(1);
    CharacterAnimation* clips = fighter.GetCharacterAnimation();
    ASSERT_NE(clips, nullptr);
    // The playing index is compared as a CharacterAnimType, which relies on the clips being in the
    // order of that enum.
    const auto shown = [&] { return static_cast<CharacterAnimType>(clips->GetPlayingIndex()); };
    EXPECT_EQ(shown(), CharacterAnimType::stand);

    fighter.OnMove({1.0f, 0.0f, 0.0f});
    Step(10);
    EXPECT_EQ(shown(), CharacterAnimType::move);

    // Attacking to the back: the fighter faces the target and slides on in
    // its walking direction without turning.
    fighter.Attack({-3.0f, 0.0f, 0.0f});
    EXPECT_EQ(fighter.currentState, State::attack);
    EXPECT_NEAR(fighter.transform().eulerAngles().y, 270.0f, 0.05f);
    // A walking order given during the attack moves the fighter but does not turn it. Ten frames
    // cover about 1 unit, so 0.5 is a loose lower bound.
    fighter.OnMove({0.0f, 0.0f, 1.0f});
    Step(10);
    EXPECT_EQ(shown(), CharacterAnimType::attack);
    EXPECT_NEAR(fighter.transform().eulerAngles().y, 270.0f, 0.05f);
    EXPECT_GT(fighter.transform().position().z, 0.5f);

    // A second request while attacking changes nothing.
    fighter.Attack({3.0f, 0.0f, 0.0f});
    EXPECT_NEAR(fighter.transform().eulerAngles().y, 270.0f, 0.05f);

    Step(25);
    // The clip's release threw the weapon, once.
    EXPECT_EQ(WeaponsOut(engine()), 1);
    EXPECT_EQ(attackEnds, 1);
    EXPECT_EQ(fighter.currentState, State::none);
    EXPECT_FALSE(fighter.attackNow);
    // The walking order from the middle of the attack is still in force, so the clip goes to move
    // and not to stand.
    EXPECT_EQ(shown(), CharacterAnimType::move);

    fighter.OnStand();
    Step(1);
    EXPECT_EQ(shown(), CharacterAnimType::stand);
    EXPECT_EQ(fighter.currentMoveState, MoveState::stand);
    // The stand clip's own ends leave the state alone.
    Step(150);
    EXPECT_EQ(attackEnds, 1);
    EXPECT_EQ(shown(), CharacterAnimType::stand);
}

TEST_F(FighterTest, ReturnsToStandAfterAnAttackWhileStanding) {
    PlayCharacter& fighter = Spawn(1, {0.0f, 0.0f, 0.0f});
    Step(1);
    fighter.Attack({0.0f, 0.0f, 3.0f});
    Step(35);
    EXPECT_EQ(fighter.currentState, State::none);
    EXPECT_EQ(static_cast<CharacterAnimType>(fighter.GetCharacterAnimation()->GetPlayingIndex()),
              CharacterAnimType::stand);
}

TEST_F(FighterTest, MovementIsIgnoredUntilReady) {
    PlayCharacter& fighter = Spawn(1, {0.0f, 0.0f, 0.0f}, true, false);
    Step(1);
    fighter.OnMove({1.0f, 0.0f, 0.0f});
    // Both ways of ordering a walk are tried, the direct direction and the brain's target, since
    // each must respect the wait for Ready.
    fighter.OnMoveTarget({0.0f, 0.0f, 5.0f}, false);
    Step(30);
    EXPECT_EQ(fighter.currentMoveState, MoveState::stand);
    EXPECT_FLOAT_EQ(fighter.transform().position().x, 0.0f);

    fighter.Ready(true);
    fighter.OnMove({1.0f, 0.0f, 0.0f});
    Step(30);
    // Half a second of walking makes 3 units; 2 is enough to tell that the order was taken.
    EXPECT_GT(fighter.transform().position().x, 2.0f);
    fighter.Stop();
    const float stoppedAt = fighter.transform().position().x;
    Step(30);
    // Stop takes hold at once, so the position is compared without the slack of a last frame.
    EXPECT_FLOAT_EQ(fighter.transform().position().x, stoppedAt);
}

TEST_F(FighterTest, PredictedPositionAssumesAStopThreeTimesInTen) {
    PlayCharacter& bot = Spawn(1, {0.0f, 0.0f, 0.0f});
    Step(1);
    bot.OnMove({0.0f, 0.0f, 1.0f});
    int stops = 0;
    for (int i = 0; i < 1000; ++i) {
        // Despite its name the call returns a position: the bot's own for an assumed stop,
        // otherwise the point 0.5 seconds ahead, 3 units along +z. No frame is stepped in the
        // loop, so the bot's position is the same for every draw.
        const glm::vec3 predicted = bot.GetMoveDir(0.5f);
        if (predicted == bot.transform().position()) {
            ++stops;
        } else {
            EXPECT_NEAR(glm::distance(predicted, bot.transform().position() +
                                                     glm::vec3(0.0f, 0.0f, kSpeed * 0.5f)),
                        0.0f, 1e-4f);
        }
    }
    // Three in ten of 1000 draws is 300 with a standard deviation of about 14.5, so the bounds lie
    // more than three deviations away on both sides.
    EXPECT_GT(stops, 250);
    EXPECT_LT(stops, 350);
}

TEST_F(FighterTest, StandAloneWalkerWalksItsAxesAndTurnsToItsLook) {
    CharacterController& capsule = MakeCharacter("Walker", {0.0f, 0.0f, 0.0f});
    auto& walker = capsule.gameObject().AddComponent<CharacterMovement>();
    walker.PC = false;
    walker.inputVertical = 1.0f;
    walker.inputHorizontal = -1.0f;
    Step(31);
    const glm::vec3 at = capsule.transform().position();
    // Each axis covers its full 2.5 units although both are pushed. A direction brought to length
    // 1 would give only about 1.8 on each.
    EXPECT_NEAR(at.z, 2.5f, 0.1f);
    EXPECT_NEAR(at.x, -2.5f, 0.1f);
    // Walking alone leaves the facing as it was; the look axes below are what turns the walker.
    EXPECT_NEAR(capsule.transform().eulerAngles().y, 0.0f, 1e-3f);

    walker.inputVertical = 0.0f;
    walker.inputHorizontal = 0.0f;
    walker.lookHorizontal = 1.0f;
    walker.lookVertical = 1.0f;
    Step(120);
    // Equal look axes give 45 degrees. The wanted angle is checked tightly, while the body, which
    // approaches it over time, gets half a degree.
    EXPECT_NEAR(walker.rotAngle, 45.0f, 1e-3f);
    EXPECT_NEAR(capsule.transform().eulerAngles().y, 45.0f, 0.5f);
}

}  // namespace
}  // namespace gemfall::test
