/*
 * Puts one bot at the origin among fighters placed by hand and checks whom its brain senses, what
 * it chooses and how it then moves. A decision test sets up a line-up, has CollectEnemyInfo fill
 * the distance bands, and lets GetFindTarget or CheckAIAction choose from them; the result is read
 * from the move action's targets and the brain's lastState and selectAction. Those calls decide at
 * once, with no frame passing, while walking, throwing and fleeing need Step. Fields changed by
 * one part of a test stay changed for the next. The last test drops the placed line-up and lets
 * three shipped brains play 20 seconds.
 */
#include <glm/geometric.hpp>

#include "BrainFixture.h"
#include "ai/AIActionPlayerMove.h"
#include "content/StageBuilder.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"
#include "fighter/FighterMatch.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"

namespace gemfall::test {
namespace {

using Target = AITargetStateType;

// Another fighter as a case lays it out: where, and how strong against the
// bot's 100 HP and 10 damage.
struct Other {
    glm::vec3 at;
    // The defaults equal the bot's own values, so a case that gives only a position gets a rival;
    // lower HP makes prey, higher damage a threat.
    float hp = 100.0f;
    float damage = 10.0f;
};

class BotTest : public BrainTest {
protected:
    BotTest() : bot_(Join(1, {0.0f, 0.0f, 0.0f})), brain_(BotBrain(bot_)) {}

    // Replaces everyone but the bot with `others`, indexes from 2; they stand
    // still, brains off.
    std::vector<PlayCharacter*> Lineup(const std::vector<Other>& others) {
        // These are raw pointers, so a test must not destroy a line-up fighter itself: the next
        // call would follow a dangling pointer here.
        for (PlayCharacter* old : lineup_) {
            Object::DestroyImmediate(old->gameObject());
        }
        lineup_.clear();
        // Starting both lists over with the bot alone drops the entries of the fighters just
        // destroyed.
        match_->characterListLive = {&bot_.gameObject()};
        match_->characterListPlayer = {&bot_.gameObject()};
        for (const Other& o : others) {
            // The size is read before the push, so the indexes run 2, 3, 4; 1 is the bot and 0
            // stays free for a test's player.
            PlayCharacter& fighter = Join(static_cast<int>(lineup_.size()) + 2, o.at);
            // Relies on the index not being 0: a fighter joined as the player has no brain to
            // switch off.
            fighter.AICharacterIns->SetEnable(false);
            fighter.currentHP = o.hp;
            fighter.currentDamage = o.damage;
            lineup_.push_back(&fighter);
        }
        // The copy keeps the order of `others`, so f[i] is others[i]. Its pointers are good only
        // until the next Lineup.
        return lineup_;
    }

    // Drops the judgement but keeps the order, so comparing the result also checks the
    // farthest-first sorting.
    static std::vector<PlayCharacter*> Fighters(
        const std::vector<AICharacterPlayer::EnemyCollectInfo>& list) {
        std::vector<PlayCharacter*> out;
        for (const auto& e : list) {
            out.push_back(e.target.Get());
        }
        return out;
    }

    AIActionBase& MoveAction() { return *brain_.GetAction(AIActionRunType::Move); }

    // Declared before brain_ because members are initialised in this order and brain_ is looked up
    // from the joined bot.
    PlayCharacter& bot_;
    AICharacterPlayer& brain_;
    std::vector<PlayCharacter*> lineup_;
};

// Six fighters at growing distances cover the three bands and the space beyond, then the margins
// are set to zero for the boundary case.
TEST_F(BotTest, OthersAreSortedIntoBandsFarthestFirstAndSizedUpByDamageAndHP) {
    const auto f = Lineup({
        {{3.0f, 0.0f, 0.0f}},                  // strike, equal: rival
        {{6.0f, 0.0f, 0.0f}, 20.0f},           // strike, worn down: prey
        {{0.0f, 0.0f, 10.0f}, 100.0f, 20.0f},  // alert, hits twice as hard: threat
        {{0.0f, 0.0f, 14.0f}},                 // alert, on its edge
        {{20.0f, 0.0f, 0.0f}},                 // surrounding
        {{0.0f, 5.0f, 30.5f}},                 // beyond, heights ignored
    });
    brain_.CollectEnemyInfo();
    // Farthest first puts the fighter at 6 before the one at 3, and below the one at 14 before the
    // one at 10. f[5] must turn up in none of the three lists.
    EXPECT_EQ(Fighters(brain_.enemyListStrikeArea), (std::vector{f[1], f[0]}));
    EXPECT_EQ(Fighters(brain_.enemyListAlertArea), (std::vector{f[3], f[2]}));
    EXPECT_EQ(Fighters(brain_.enemyListSurroundingArea), (std::vector{f[4]}));
    EXPECT_EQ(brain_.enemyListStrikeArea[0].targetState, Target::Attack);
    // Both points fit own HP times damage minus the other's, over 100: (1000 - 200) / 100 is 8
    // here, and (1000 - 2000) / 100 is -10 for the threat.
    EXPECT_FLOAT_EQ(brain_.enemyListStrikeArea[0].point, 8.0f);
    EXPECT_EQ(brain_.enemyListStrikeArea[1].targetState, Target::Warning);
    EXPECT_EQ(brain_.enemyListAlertArea[1].targetState, Target::RunAway);
    EXPECT_FLOAT_EQ(brain_.enemyListAlertArea[1].point, -10.0f);

    // Two of equal strength are rivals even with no margin either way.
    brain_.TargetJudgeMin = 0.0f;
    // With both margins at 0 an equal fighter's point of 0 lies exactly on them, so it stays a
    // rival only if prey and threat need to be strictly past their margin.
    brain_.TargetJudgeMax = 0.0f;
    brain_.CollectEnemyInfo();
    EXPECT_EQ(brain_.enemyListStrikeArea[1].targetState, Target::Warning);
    EXPECT_FLOAT_EQ(brain_.enemyListStrikeArea[1].point, 0.0f);
}

TEST_F(BotTest, TheTargetsFollowTheNearestBandAndWhatItsFightersAre) {
    // Negative, so neither marker can be mistaken for an index into others.
    constexpr int kGem = -1;
    constexpr int kNone = -2;
    struct Case {
        const char* name;
        std::vector<Other> others;
        bool gem;  // one at (1, 0, 1)
        int move;  // index into others, or kGem / kNone
        int attack;
        Target state;
    };
    // Two picks are easy to misread. For a threat the move target is the one to run from, at 7,
    // while the attack goes to the nearer fighter at 2. In the alert case the list runs 13, 10, 9,
    // so the first prey is the one at 10, not the nearer one at 9.
    const Case cases[] = {
        {"prey in strike: go for it",
         {{{3.0f, 0.0f, 0.0f}}, {{6.0f, 0.0f, 0.0f}, 20.0f}},
         true,
         1,
         1,
         Target::Attack},
        {"rival in strike: the gem, attack the nearest",
         {{{3.0f, 0.0f, 0.0f}}},
         true,
         kGem,
         0,
         Target::Warning},
        {"rival in strike without a gem", {{{3.0f, 0.0f, 0.0f}}}, false, 0, 0, Target::Warning},
        {"threat in strike: its object, attack the nearest",
         {{{2.0f, 0.0f, 0.0f}}, {{7.0f, 0.0f, 0.0f}, 100.0f, 20.0f}},
         true,
         1,
         0,
         Target::RunAway},
        {"alert: the first prey though a rival is farther",
         {{{0.0f, 0.0f, 13.0f}}, {{0.0f, 0.0f, 10.0f}, 20.0f}, {{0.0f, 0.0f, 9.0f}, 30.0f}},
         false,
         1,
         1,
         Target::Attack},
        {"alert: a rival before a threat, the gem on the way",
         {{{0.0f, 0.0f, 13.0f}, 100.0f, 30.0f}, {{0.0f, 0.0f, 10.0f}}},
         true,
         kGem,
         1,
         Target::Warning},
        {"surrounding: the farthest is the goal, the prey's state counts",
         {{{25.0f, 0.0f, 0.0f}}, {{0.0f, 0.0f, 20.0f}, 20.0f}},
         false,
         0,
         kNone,
         Target::Attack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = Lineup(c.others);
        // A gem left from the case before would draw the bot in a case that is meant to have none.
        for (const auto& item : stage_->dropItemList) {
            if (DropItem* old = item.Get()) {
                Object::DestroyImmediate(old->gameObject());
            }
        }
        stage_->dropItemList.clear();
        DropItem* gem = c.gem ? &Gem({1.0f, 0.0f, 1.0f}) : nullptr;
        // GetFindTarget chooses from the bands filled here, so this has to come after both the
        // line-up and the gem are in place.
        brain_.CollectEnemyInfo();
        const auto& targets = brain_.GetFindTarget();
        // A case may use kGem only with gem set, since the pointer is null otherwise, and kNone
        // has to be ruled out before f is indexed.
        const GameObject* move = c.move == kGem    ? &gem->gameObject()
                                 : c.move == kNone ? nullptr
                                                   : &f[c.move]->gameObject();
        const PlayCharacter* attack = c.attack == kNone ? nullptr : f[c.attack];
        EXPECT_EQ(targets.moveTarget.Get(), move);
        EXPECT_EQ(targets.attackTarget.Get(), attack);
        EXPECT_EQ(targets.targetState, c.state);
    }
}

TEST_F(BotTest, ABotGoesForPreyRunsFromAThreatAndDecidesAgainWhenItsAttackEnds) {
    auto f = Lineup({{{5.0f, 0.0f, 0.0f}, 20.0f}});
    brain_.CheckAIAction();
    EXPECT_EQ(brain_.lastState, "Attack");
    EXPECT_EQ(brain_.selectAction, AIActionRunType::Move);
    EXPECT_EQ(MoveAction().attackTarget.Get(), f[0]);
    EXPECT_EQ(MoveAction().moveTarget.Get(), &f[0]->gameObject());
    EXPECT_EQ(brain_.attackScore, 20 + 40);

    // The same spot, but three times the bot's damage at equal HP, which turns prey into a threat.
    // The old f is dead once Lineup runs, so it is assigned anew.
    f = Lineup({{{5.0f, 0.0f, 0.0f}, 100.0f, 30.0f}});
    brain_.CheckAIAction();
    EXPECT_EQ(brain_.lastState, "RunAway");
    EXPECT_EQ(brain_.selectAction, AIActionRunType::RunAway);
    EXPECT_EQ(bot_.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::move);
    // Away from the threat, turned by at most 45 degrees.
    EXPECT_LT(bot_.moveDir.x, -0.7f);

    // Emptied so that any new decision shows. No frame passes from here to the check, so a timed
    // decision cannot be what fills it.
    brain_.lastState.clear();
    bot_.Attack({5.0f, 0.0f, 0.0f});
    ASSERT_EQ(bot_.GetCurrentState(), PlayCharacter::CharacterState::attack);
    bot_.OnAnimEnd();
    EXPECT_FALSE(brain_.lastState.empty()) << "decided at once";
}

TEST_F(BotTest, WhileEnoughOthersGoForThePlayerABotLeavesThePlayerToThem) {
    struct Case {
        const char* name;
        int limit;
        int hunters;
        bool goesForThePlayer;
    };
    // A limit of 0 switches the rule off; otherwise the bot joins in only while the others' count
    // is below the limit, so 1 of 2 lets it go and 2 of 2 does not.
    const Case cases[] = {
        {"no limit", 0, 2, true},
        {"room for one more", 2, 1, true},
        {"two hunt already", 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The worn-down player stands close: prey; a rival further off is
        // what is left.
        const auto f =
            Lineup({{{20.0f, 0.0f, 0.0f}}, {{0.0f, 0.0f, 20.0f}}, {{0.0f, 0.0f, 12.0f}}});
        // Joined outside Lineup, which therefore neither lists nor destroys it; the end of the
        // loop does, so that the next case starts without a second player.
        PlayCharacter& player = Join(0, {4.0f, 0.0f, 0.0f});
        player.currentHP = 20.0f;
        match_->CharacterMy = ObjectRef<PlayCharacter>(&player);
        for (int h = 0; h < 2; ++h) {
            AICharacterPlayer& hunter = BotBrain(*f[static_cast<std::size_t>(h)]);
            hunter.SetPause(false);
            // Both hold the player as their Move target, but only one with Move selected counts as
            // a hunter. In the middle case the second one stands, so the count is 1 and there is
            // room.
            hunter.selectAction = h < c.hunters ? AIActionRunType::Move : AIActionRunType::Stand;
            hunter.GetAction(AIActionRunType::Move)->SetTarget(&player.gameObject(), &player);
        }
        brain_.PlayerHuntersMax = c.limit;
        brain_.CheckAIAction();
        EXPECT_EQ(brain_.IsGoingFor(player), c.goesForThePlayer);
        EXPECT_EQ(MoveAction().moveTarget.Get() == &player.gameObject(), c.goesForThePlayer);
        if (!c.goesForThePlayer) {
            // The player at 4 was the only fighter within strike range, so leaving it out empties
            // the band and the rival at 12 becomes the nearest choice.
            EXPECT_EQ(Fighters(brain_.enemyListStrikeArea), (std::vector<PlayCharacter*>{}))
                << "the player is out of its reckoning";
            EXPECT_EQ(Fighters(brain_.enemyListAlertArea), (std::vector{f[2]}));
        }
        Object::DestroyImmediate(player.gameObject());
    }
}

TEST_F(BotTest, InASmallBattleAreaABotGoesForThreatsAndRivalsAlike) {
    struct Case {
        const char* name;
        float closeInSize;
        float radius;
        bool smallest;
        bool closesIn;
    };
    // A size of 0 leaves only the smallest-area flag to decide. Otherwise the brain's size is
    // compared with the radius, the equal case included: 6 against 6 closes in, 5 against 6 does
    // not.
    const Case cases[] = {
        {"still shrinking", 0.0f, 6.0f, false, false},
        {"at its smallest", 0.0f, 6.0f, true, true},
        {"above the brain's size", 5.0f, 6.0f, false, false},
        {"down to the brain's size", 6.0f, 6.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A threat that hits three times as hard, and a rival nearer.
        const auto f = Lineup({{{5.0f, 0.0f, 0.0f}, 100.0f, 30.0f}, {{0.0f, 0.0f, 3.0f}}});
        StartBattleArea(c.radius);
        stage_->finishBattleAreaScale = c.smallest;
        brain_.CloseInAreaSize = c.closeInSize;
        brain_.CollectEnemyInfo();
        ASSERT_EQ(brain_.enemyListStrikeArea.size(), 2u);
        // The front is the threat at 5 and the back the rival at 3. Closing in turns both into
        // Attack without changing who they are or their order.
        EXPECT_EQ(brain_.enemyListStrikeArea.front().targetState,
                  c.closesIn ? Target::Attack : Target::RunAway);
        EXPECT_EQ(brain_.enemyListStrikeArea.back().targetState,
                  c.closesIn ? Target::Attack : Target::Warning);
        brain_.CheckAIAction();
        EXPECT_EQ(brain_.lastState, c.closesIn ? "Attack" : "RunAway");
        EXPECT_EQ(brain_.IsGoingFor(*f[0]), c.closesIn)
            << "the threat, the farthest in the strike band";
    }
    // The radius is still 6 from the last case, so a size of 100 would make the bot close in if an
    // area that has not started were counted.
    stage_->startBattleAreaScale = false;
    brain_.CloseInAreaSize = 100.0f;
    brain_.CollectEnemyInfo();
    EXPECT_EQ(brain_.enemyListStrikeArea.front().targetState, Target::RunAway)
        << "no battle area shown yet";
}

TEST_F(BotTest, AloneTheBotStandsOrWalksStaysPutWhenWeakAndWalksInWhenOutside) {
    Lineup({});
    int stands = 0;
    int moves = 0;
    // Each call decides anew without waiting, so this draws 40 decisions from a bot with nobody
    // around.
    for (int i = 0; i < 40; ++i) {
        brain_.CheckAIAction();
        stands += brain_.selectAction == AIActionRunType::Stand ? 1 : 0;
        moves += brain_.selectAction == AIActionRunType::Move ? 1 : 0;
    }
    // Adding up to 40 shows that neither of the other two actions was ever picked.
    EXPECT_EQ(stands + moves, 40);
    EXPECT_GT(stands, 5);
    EXPECT_GT(moves, 5);

    // A gem within the alert band: the bot walks to it and takes it.
    const DropItem& gem = Gem({0.0f, 0.0f, 6.0f});
    brain_.CheckAIAction();
    EXPECT_EQ(brain_.selectAction, AIActionRunType::Move);
    EXPECT_EQ(MoveAction().moveTarget.Get(), &gem.gameObject());
    Step(30);
    EXPECT_GT(bot_.moveDir.z, 0.99f);
    // The gem started 6 away, so 30 frames, half a second, have to bring the bot more than 2
    // closer.
    EXPECT_LT(glm::distance(bot_.transform().position(), gem.transform().position()), 4.0f);
    // Gem gone and bot back at the origin, so the weak bot below has nothing to walk to.
    Object::DestroyImmediate(stage_->dropItemList.front()->gameObject());
    stage_->dropItemList.clear();
    bot_.transform().SetPosition({0.0f, 0.0f, 0.0f});

    bot_.currentHP = 20.0f;
    brain_.CheckAIAction();
    EXPECT_EQ(brain_.selectAction, AIActionRunType::Stand);
    EXPECT_EQ(bot_.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::stand);

    // Weak near the edge of a battle area of 10: it walks, and the fighter's
    // own steering turns it toward the centre.
    StartBattleArea(10.0f);
    // The area is centred on the origin, so from x 8 the way in is straight along -x.
    bot_.transform().SetPosition({8.0f, 0.0f, 0.0f});
    brain_.CheckAIAction();
    EXPECT_EQ(brain_.selectAction, AIActionRunType::Move);
    EXPECT_EQ(bot_.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::move);
    EXPECT_NEAR(bot_.moveDir.x, -1.0f, 1e-4f);
}

TEST_F(BotTest, NearTheEndBotsHeadForGemsAnywhereOrForTheRichest) {
    // The prey at 5 would be the normal choice. The other stands 60 away, beyond the bands, so
    // only the gems it carries can make it the goal.
    const auto f = Lineup({{{5.0f, 0.0f, 0.0f}, 20.0f}, {{0.0f, 0.0f, -60.0f}}});
    f[1]->currentGemItemCount = 9;
    match_->gameEndReady = true;
    brain_.CheckAIAction();
    EXPECT_EQ(MoveAction().moveTarget.Get(), &f[1]->gameObject());
    EXPECT_EQ(MoveAction().attackTarget.Get(), f[1]) << "an attack goes for whoever is the goal";

    match_->gameEndAlmost = true;
    // Both end flags are set now, and the later stage wins: a gem 200 away replaces the richest
    // fighter as goal, and the attack target is cleared.
    DropItem& far = Gem({0.0f, 0.0f, 200.0f});
    brain_.CheckAIAction();
    EXPECT_EQ(MoveAction().moveTarget.Get(), &far.gameObject());
    EXPECT_EQ(MoveAction().attackTarget.Get(), nullptr);
}

// A match as small as a decision needs: the brain asks only the fighters'
// seam, so this is enough to drive it.
struct FakeMatch final : FighterMatch {
    // Handed out by reference, so a test can change it between two decisions and the brain sees
    // the change at its next look.
    std::vector<ObjectRef<GameObject>> live;
    PlayCharacter* richest = nullptr;
    DropItem* gem = nullptr;
    bool endReady = false;
    bool endAlmost = false;

    const std::vector<ObjectRef<GameObject>>& GetCharacterListLive() const override { return live; }
    // The arguments of this and the gem query are ignored: whatever the test put in is the answer,
    // so no distance or gem count can influence it.
    PlayCharacter* GetMaxGemCharacter(const PlayCharacter&) const override { return richest; }
    DropItem* GetNearestGem(const glm::vec3&, float) const override { return gem; }
    bool IsGameEndReady() const override { return endReady; }
    bool IsGameEndAlmost() const override { return endAlmost; }
};

TEST_F(BotTest, ABotDecidesOnTheMatchItIsGivenAndOnNothingElse) {
    const auto f = Lineup({{{3.0f, 0.0f, 0.0f}, 20.0f}, {{0.0f, 0.0f, -60.0f}}});
    FakeMatch fake;
    // The fake lives on this test's stack while the bot lasts until teardown, so the
    // SetMatch(nullptr) further down also keeps the bot from holding a dead pointer.
    bot_.SetMatch(&fake);

    // Only those the match says are in the running are sized up.
    brain_.CollectEnemyInfo();
    // f[0] stands at 3, well within strike range, and is left out only because the fake's live
    // list is still empty.
    EXPECT_TRUE(brain_.enemyListStrikeArea.empty());
    // The bot is in the list too, yet only f[0] may come out: a brain does not size up its own
    // fighter.
    fake.live = {&bot_.gameObject(), &f[0]->gameObject()};
    brain_.CollectEnemyInfo();
    EXPECT_EQ(Fighters(brain_.enemyListStrikeArea), (std::vector{f[0]}));

    // Near the end the goal is whom the match names, then its gem.
    fake.endReady = true;
    fake.richest = f[1];
    brain_.CheckAIAction();
    EXPECT_EQ(MoveAction().moveTarget.Get(), &f[1]->gameObject());
    fake.endAlmost = true;
    fake.gem = &Gem({0.0f, 0.0f, 200.0f});
    brain_.CheckAIAction();
    EXPECT_EQ(MoveAction().moveTarget.Get(), &fake.gem->gameObject());

    // Without a match a bot senses nobody.
    bot_.SetMatch(nullptr);
    brain_.CollectEnemyInfo();
    EXPECT_TRUE(brain_.enemyListStrikeArea.empty());
}

TEST_F(BotTest, AnAttackTargetInReachIsThrownAtAndOneOutOfReachIsApproached) {
    const auto f = Lineup({{{5.0f, 0.0f, 0.0f}, 20.0f}});
    auto& move = static_cast<AIActionPlayerMove&>(MoveAction());
    // A timed decision would replace the target and action set by hand below.
    brain_.actionWaitTime = 1e6f;  // no timed decisions
    move.SetTarget(&f[0]->gameObject(), f[0]);
    brain_.selectAction = AIActionRunType::Move;
    move.Run();
    EXPECT_NE(bot_.GetCurrentState(), PlayCharacter::CharacterState::attack);
    // 20 frames are a third of a second, just enough to cover the 0.3 s. Run alone must not have
    // started the attack.
    Step(20);
    EXPECT_EQ(bot_.GetCurrentState(), PlayCharacter::CharacterState::attack) << "within 0.3 s";

    // The end of an attack makes the brain decide at once, so it comes while f[0] still stands at
    // 5 as prey; at 30 it would no longer be in the strike band.
    bot_.OnAnimEnd();
    f[0]->transform().SetPosition({30.0f, 0.0f, 0.0f});
    Step(20);
    EXPECT_EQ(bot_.GetCurrentState(), PlayCharacter::CharacterState::none);
    EXPECT_EQ(bot_.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::move);
    EXPECT_GT(bot_.moveDir.x, 0.99f);
}

TEST_F(BotTest, AFleeingBotTurnsBackAtTheBattleAreaEdgeBeforeItsNextDecision) {
    const auto f = Lineup({{{-3.0f, 0.0f, 0.0f}, 400.0f, 40.0f}});
    StartBattleArea(6.0f);
    brain_.actionWaitTime = 1e6f;  // no timed decisions: one flight, steered once
    AIActionBase& flee = *brain_.GetAction(AIActionRunType::RunAway);
    flee.SetTarget(&f[0]->gameObject(), nullptr);
    ASSERT_TRUE(flee.Run());
    brain_.selectAction = AIActionRunType::RunAway;
    EXPECT_GT(bot_.moveDir.x, 0.7f) << "away from the threat";
    float farthest = 0.0f;
    // Four seconds are long enough to leave an area of 6 if the flight went on straight: at over 2
    // in half a second, the pace of the gem walk above, it would cover more than 16.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Step(1);
        const glm::vec3 at = bot_.transform().position();
        // Heights are dropped, as the area is a circle on the ground, and the maximum over the
        // frames catches a bot that leaves and comes back.
        farthest = std::max(farthest, glm::length(glm::vec2(at.x, at.z)));
    }
    EXPECT_LE(farthest, 6.0f) << "four seconds of flight stay inside an area of 6";
    EXPECT_GT(farthest, 2.5f) << "it did run";
    EXPECT_EQ(bot_.GetHP(), bot_.GetHP(1.0f)) << "the area never hurt it";
}

TEST_F(BotTest, ABotOutsideTheAreaWalksBackInAroundAPillarInItsWay) {
    Lineup({});
    StartBattleArea(6.0f);
    bot_.transform().SetPosition({8.5f, 0.0f, 0.0f});
    bot_.currentHP = 10000.0f;  // out there the area hurts; the walk is what counts
    GameObject& pillar = GameObject::Create("Pillar");
    pillar.SetTag("Obstacle");
    pillar.SetLayer(LayerMask::NameToLayer("Wall"));
    // On the straight line from the bot at 8.5 to the centre, and still outside the edge at 6, so
    // walking straight in is blocked.
    pillar.transform().SetPosition({7.0f, 1.0f, 0.0f});
    pillar.transform().SetLocalScale({1.0f, 2.0f, 1.0f});
    pillar.AddComponent<BoxCollider>();
    Step(2);
    brain_.actionWaitTime = 0.5f;
    float nearest = 100.0f;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        Step(1);
        const glm::vec3 at = bot_.transform().position();
        nearest = std::min(nearest, glm::length(glm::vec2(at.x, at.z)));
    }
    // The minimum over the five seconds is used, so it is enough for the bot to have got inside
    // once.
    EXPECT_LT(nearest, 6.0f) << "the pillar between the bot and the centre does not pin it";
}

TEST_F(BrainTest, ThreeBotsOnASmallArenaCollectGemsAndFight) {
    // The data folder is shared by every reader, so it is put back as soon as the shipped config
    // is built.
    const std::filesystem::path previous = CSVReader::GetDataFolder();
    CSVReader::SetDataFolder(ShippedAssets());
    Object::DestroyImmediate(config_->gameObject());
    config_ = &BrainBuilder::BuildAIConfig();
    CSVReader::SetDataFolder(previous);
    ASSERT_GE(config_->AIPlayerList.size(), 3u);

    GameObject& gemTemplate = StageBuilder::BuildGemTemplate();
    // A copy, because the loop below overwrites the config's own list.
    const auto shipped = config_->AIPlayerList;
    std::vector<PlayCharacter*> bots;
    const glm::vec3 starts[] = {{-6.0f, 0.0f, -4.0f}, {6.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 7.0f}};
    // With a single template in the list each Join gets that one, since an index past the end
    // falls back to the first.
    for (int i = 0; i < 3; ++i) {
        // Each bot with its own kind of brain: collector, fighter, hunter.
        config_->AIPlayerList = {shipped[static_cast<std::size_t>(i)]};
        bots.push_back(&Join(i + 1, starts[i]));
    }
    // Steps of 3 from -3 to 3 both ways lay out nine gems.
    for (int x = -3; x <= 3; x += 3) {
        for (int z = -3; z <= 3; z += 3) {
            GameObject& object = SceneObjectPool::instance()->GetItem(gemTemplate);
            object.transform().SetPosition({static_cast<float>(x), 0.3f, static_cast<float>(z)});
            DropItem& gem = *object.GetComponent<DropItem>();
            stage_->AddDropItem(gem);
            gem.CreateItem();
        }
    }
    const std::size_t gemsAtStart = stage_->dropItemList.size();
    // The starts are at most 7.3 from the centre, so all three bots begin inside.
    StartBattleArea(12.0f);

    int gemsBefore = 0;
    for (PlayCharacter* bot : bots) {
        gemsBefore += bot->GetCurrentGemItemCount();
    }
    // References rather than pointers, since a bot may be destroyed during the 20 seconds and then
    // reads as null.
    std::vector<ObjectRef<PlayCharacter>> alive(bots.begin(), bots.end());
    std::vector<int> gems(bots.size(), 0);
    std::vector<int> framesOutside(bots.size(), 0);
    std::vector<float> hp(bots.size(), 0.0f);
    for (std::size_t i = 0; i < bots.size(); ++i) {
        hp[i] = bots[i]->GetHP();
    }
    // HP lost inside the area is a hit by another bot: the area only hurts
    // those outside it.
    int hits = 0;
    constexpr int kFrames = 60 * 20;
    for (int frame = 0; frame < kFrames; ++frame) {
        Step(1);
        for (std::size_t i = 0; i < alive.size(); ++i) {
            const PlayCharacter* bot = alive[i].Get();
            // hp still holds the last frame's value, so the frame in which a bot dies is counted,
            // killing blow included, and the ones after it are skipped with its last gem count
            // kept.
            if (bot == nullptr || hp[i] <= 0.0f) {
                continue;
            }
            const bool inside = stage_->CheckBattleAreaIn(bot->transform().position(), 0.0f);
            // Compared before hp is updated on the next line. Several blows to one bot in one
            // frame count as one.
            hits += bot->GetHP() < hp[i] && inside ? 1 : 0;
            hp[i] = bot->GetHP();
            gems[i] = bot->GetCurrentGemItemCount();
            framesOutside[i] += inside ? 0 : 1;
        }
    }
    for (std::size_t i = 0; i < alive.size(); ++i) {
        // A bot strays past the edge now and then, but walks back in.
        EXPECT_LT(framesOutside[i], kFrames / 20) << "bot " << i + 1;
    }
    int gemsAfter = 0;
    for (const int count : gems) {
        gemsAfter += count;
    }
    EXPECT_GE(gemsAfter, gemsBefore + 4) << "the bots collect gems";
    EXPECT_LT(stage_->dropItemList.size(), gemsAtStart);
    EXPECT_GE(hits, 1) << "and fight";
}

}  // namespace
}  // namespace gemfall::test
