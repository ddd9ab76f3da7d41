/*
 * Checks how a monster's brain picks an enemy, scores an attack and sets its movement. The fixture
 * puts one monster at the origin; each test then places a player or a battle area, calls
 * CheckAIAction or an action directly and reads the brain's fields. Engine frames are stepped only
 * where the timing of the next decision matters.
 */
#include <glm/geometric.hpp>

#include "BrainFixture.h"
#include "ai/AIActionNPCMove.h"
#include "ai/AIActionNPCRunaway.h"

namespace gemfall::test {
namespace {

class MonsterTest : public BrainTest {
protected:
    MonsterTest()
        : monster_(JoinMonster(5, {0.0f, 0.0f, 0.0f})),
          brain_(*dynamic_cast<AICharacterNPC*>(monster_.AICharacterIns.Get())) {}

    // Declared before brain_, which is initialised from it; members are built in this order.
    NPCCharacter& monster_;
    AICharacterNPC& brain_;
};

TEST_F(MonsterTest, AnEnemyWithinRangeWidensItOnceAndEnablingAgainNarrowsIt) {
    PlayCharacter& player = Join(0, {0.0f, 0.0f, 8.0f});
    // Monsters are no enemies of monsters, however close.
    JoinMonster(6, {1.0f, 0.0f, 0.0f});

    // The range is 9 at rest and 14 once an enemy is seen, so a player at 8 is within the first
    // and one at 12 only within the second.
    brain_.CheckAIAction();
    EXPECT_EQ(brain_.enemy.Get(), &player);
    EXPECT_FLOAT_EQ(brain_.TargetRange, 14.0f);
    EXPECT_TRUE(brain_.changeRangeWarning);
    EXPECT_EQ(brain_.lastState, "Move") << "an attack is a move at the enemy";
    EXPECT_EQ(brain_.attackScore, 10 + 20 + 5);
    EXPECT_EQ(brain_.GetAction(AIActionRunType::Move)->attackTarget.Get(), &player);

    // Still seen at 12 through the wider range, which does not grow again.
    player.transform().SetPosition({0.0f, 0.0f, 12.0f});
    brain_.CheckAIAction();
    EXPECT_FLOAT_EQ(brain_.TargetRange, 14.0f);
    EXPECT_EQ(brain_.actionScore[static_cast<int>(AIActionType::Attack)], 35);

    // The match's pause leaves a monster's brain deciding.
    monster_.SetAIPause(true);
    EXPECT_TRUE(brain_.IsEnable());

    brain_.SetEnable(false);
    brain_.SetEnable(true);
    EXPECT_FLOAT_EQ(brain_.TargetRange, 9.0f);
    EXPECT_FALSE(brain_.changeRangeWarning);
}

TEST_F(MonsterTest, AnAttackEndingWithTheEnemyInRangeBringsTheNextDecisionForward) {
    PlayCharacter& player = Join(0, {0.0f, 0.0f, 4.0f});
    brain_.CheckAIAction();
    ASSERT_EQ(brain_.enemy.Get(), &player);
    // 60 in all, 25 more than for the player 8 away in the test above.
    EXPECT_EQ(brain_.attackScore, 10 + 25 + 20 + 5);

    // The long wait and the empty state are set by hand, so a wait of 0 and a filled state can
    // only come from the attack's end and the two frames after it.
    brain_.actionWaitTime = 100.0f;
    brain_.lastState.clear();
    monster_.Attack(player.transform().position());
    monster_.OnAnimEnd();
    EXPECT_FLOAT_EQ(brain_.actionWaitTime, 0.0f);
    EXPECT_FALSE(brain_.enemy);
    Step(2);
    EXPECT_FALSE(brain_.lastState.empty());

    // Out of attack range the wait stands.
    player.transform().SetPosition({0.0f, 0.0f, 20.0f});
    // At 20 the player is beyond even the widened range of 14.
    brain_.CheckAIAction();
    brain_.actionWaitTime = 100.0f;
    brain_.OnAttackEnd();
    EXPECT_FLOAT_EQ(brain_.actionWaitTime, 100.0f);
}

TEST_F(MonsterTest, WithoutAnEnemyAMonsterOutsideTheAreaWandersOrHeadsAwayFromTheOrigin) {
    StartBattleArea(6.0f);
    monster_.transform().SetPosition({5.0f, 0.0f, 0.0f});
    auto& move = static_cast<AIActionNPCMove&>(*brain_.GetAction(AIActionRunType::Move));
    brain_.CheckAIAction();
    EXPECT_FALSE(brain_.enemy);
    EXPECT_EQ(brain_.selectAction, AIActionRunType::Move);
    // The expected direction is the monster's own position, the vector to it from the origin, and
    // is not normalised.
    EXPECT_EQ(move.moveDir, glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(monster_.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::move);

    // A crowd of more than nine: random whole offsets.
    for (int i = 0; i < 9; ++i) {
        match_->characterListLive.emplace_back(&GameObject::Create("Someone"));
    }
    // The offsets are random, so each of ten draws is checked to be whole and within -6 to 5,
    // while `other` asks that at least one differs from the fixed (5, 0, 0) of the case before.
    bool other = false;
    for (int i = 0; i < 10; ++i) {
        brain_.CheckAIAction();
        for (const float v : {move.moveDir.x, move.moveDir.z}) {
            EXPECT_EQ(v, std::floor(v));
            EXPECT_GE(v, -6.0f);
            EXPECT_LE(v, 5.0f);
        }
        other = other || move.moveDir != glm::vec3(5.0f, 0.0f, 0.0f);
    }
    EXPECT_TRUE(other);

    // Inside the area with nobody about, nothing changes.
    monster_.transform().SetPosition({0.0f, 0.0f, 0.0f});
    // The monster still walks and the action still reads Move from the draws above; both are reset
    // so that a decision which changes something would show.
    monster_.OnStand();
    brain_.selectAction = AIActionRunType::None;
    brain_.CheckAIAction();
    EXPECT_EQ(brain_.selectAction, AIActionRunType::None);
    EXPECT_EQ(monster_.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::stand);
}

TEST_F(MonsterTest, RunningAwayMarksAPointButLeavesTheMonsterWalkingAsBefore) {
    PlayCharacter& player = Join(0, {0.0f, 0.0f, 4.0f});
    // Set walking along +x first, so that a Run which steered the monster would show in moveDir.
    monster_.OnMove({1.0f, 0.0f, 0.0f});
    auto& away = static_cast<AIActionNPCRunaway&>(*brain_.GetAction(AIActionRunType::RunAway));
    away.SetTarget(&player.gameObject(), nullptr);
    EXPECT_TRUE(away.Run());
    EXPECT_EQ(monster_.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::move);
    EXPECT_EQ(monster_.moveDir, glm::vec3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(away.moveTargetEmpty);
    const glm::vec3 mark = away.moveTargetEmpty->transform().position();
    // The player stands at z = 4 and the monster at 0, so the mark lies 3 units behind the
    // monster, straight away from the player.
    EXPECT_NEAR(mark.z, -3.0f, 1e-4f);
    EXPECT_NEAR(mark.x, 0.0f, 1e-4f);

    away.SetTarget({}, nullptr);
    EXPECT_FALSE(away.Run()) << "nothing to run from";
}

}  // namespace
}  // namespace gemfall::test
