/*
 * Checks how the match picks a target for a fighter: the nearest one, the nearest that is no
 * monster, or a carrier of many gems. Fighters are spawned at chosen points and entered by hand in
 * the match's lists, so no step has to be played. The queries read those lists, and the nearest
 * ones also depend on gameStart. The last test covers the marker that shows the chosen target.
 */
#include "fighter/FighterFixture.h"
#include "fighter/PlayCharacterAttribute.h"

namespace gemfall::test {
namespace {

class TargetQueryTest : public FighterTest {
protected:
    // Enters the fighter in the lists in the order of the calls, which decides ties. A monster is
    // left out of characterListPlayer.
    PlayCharacter& Join(int playerIndex, glm::vec3 at, PlayerID team = PlayerID::red) {
        PlayCharacter& fighter = Spawn(playerIndex, at);
        fighter.team = team;
        match_->characterListAll.emplace_back(&fighter.gameObject());
        match_->characterListLive.emplace_back(&fighter.gameObject());
        if (team != PlayerID::npc) {
            match_->characterListPlayer.emplace_back(&fighter.gameObject());
        }
        return fighter;
    }
};

TEST_F(TargetQueryTest, NearestIsTheClosestDetectableLiveFighterWithinReachOnceStarted) {
    PlayCharacter& me = Join(0, {0.0f, 0.0f, 0.0f}, PlayerID::blue);
    PlayCharacter& monster = Join(3, {3.0f, 0.0f, 0.0f}, PlayerID::npc);
    PlayCharacter& first = Join(1, {0.0f, 0.0f, 5.0f});
    PlayCharacter& tie = Join(2, {5.0f, 0.0f, 0.0f});
    EXPECT_EQ(match_->GetNearestCharacter(me, 100.0f), nullptr) << "not before the start";

    match_->gameStart = true;
    EXPECT_EQ(match_->GetNearestCharacter(me, 100.0f), &monster);
    // first and tie are both 5 away, and first joined earlier. The monster, only 3 away, does not
    // count for this query.
    EXPECT_EQ(match_->GetNearestCharacterOnly(me, 100.0f), &first) << "tie: the earlier";
    EXPECT_EQ(match_->GetNearestCharacter(me, 2.9f), nullptr);
    EXPECT_EQ(match_->GetNearestCharacter(me, 3.0f), &monster) << "the reach is inclusive";
    // Seen from the monster at x = 3, tie is 2 away and me 3; the searcher never finds itself.
    EXPECT_EQ(match_->GetNearestCharacter(monster, 100.0f), &tie);

    // Fighters whose model cannot be found, and the dead, are passed over.
    first.GetAttribute()->TrapCollision = false;
    EXPECT_EQ(match_->GetNearestCharacterOnly(me, 100.0f), &tie);
    tie.Attacked(-1, 1000.0f, false, false, false);
    // first is still undetectable and tie is dead, which leaves only the monster, and this query
    // ignores it.
    EXPECT_EQ(match_->GetNearestCharacterOnly(me, 100.0f), nullptr);
}

TEST_F(TargetQueryTest, GemHuntersLookOnlyForCarriersOfMoreThanFourGems) {
    PlayCharacter& me = Join(0, {0.0f, 0.0f, 0.0f}, PlayerID::blue);
    PlayCharacter& near = Join(1, {2.0f, 0.0f, 0.0f});
    PlayCharacter& far = Join(2, {9.0f, 0.0f, 0.0f});
    PlayCharacter& monster = Join(3, {1.0f, 0.0f, 0.0f}, PlayerID::npc);
    near.currentGemItemCount = 4;
    far.currentGemItemCount = 5;
    monster.currentGemItemCount = 50;
    // near's 4 gems are one too few, so far wins with 5 despite the distance. The monster is
    // closest and richest but is no candidate.
    EXPECT_EQ(match_->GetMaxGemCharacter(me), &far);
    near.currentGemItemCount = 6;
    EXPECT_EQ(match_->GetMaxGemCharacter(me), &near);
    me.currentGemItemCount = 100;
    EXPECT_EQ(match_->GetMaxGemCharacter(near), &me);
}

TEST_F(TargetQueryTest, TheTargetMarkerFollowsTheChosenTargetOrHides) {
    GameObject& marker = GameObject::Create("Target");
    match_->attackTargetIns = ObjectRef<GameObject>(&marker);
    PlayCharacter& enemy = Join(1, {4.0f, 0.0f, 2.0f});
    // No frame runs before the checks, so SetAttackTarget itself has to show and move the marker.
    match_->SetAttackTarget(&enemy);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_EQ(marker.transform().position(), glm::vec3(4.0f, 0.0f, 2.0f));
    match_->SetAttackTarget(nullptr);
    EXPECT_FALSE(marker.activeSelf());
}

}  // namespace
}  // namespace gemfall::test
