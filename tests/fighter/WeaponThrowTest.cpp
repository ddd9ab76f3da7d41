/*
 * Drives fighters and their thrown weapons frame by frame and checks where the weapons go, whom
 * they hurt and when they return to the pool. The fixture arms each fighter from a weapon
 * template; a test then attacks through OnAttack, with its clip and reload, or calls ThrowWeapon
 * or OnAnimThrow to release at once. Step advances the game, and many frame counts come from
 * distance over speed at 60 frames a second. Cases sharing a scene stand 30 units apart along x,
 * or have their fighters switched off and dropped from the match's lists, so that one does not
 * disturb the next.
 */
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "FighterFixture.h"
#include "audio/SoundManager.h"
#include "core/CommonFunc.h"
#include "core/SceneObjectPool.h"
#include "fighter/CollisionEvent.h"
#include "fighter/ICollider.h"
#include "fighter/PlayCharacterAttackCollider.h"
#include "fighter/PlayCharacterAttribute.h"
#include "fighter/Weapon.h"
#include "fighter/WeaponAbility.h"
#include "fighter/WeaponThrow.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace gemfall::test {
namespace {

using Kind = WeaponBuilder::Kind;
using State = PlayCharacter::CharacterState;

// Fighters on a small walled arena with the object pool the weapons come
// from; the match has started, so fighters find their targets.
class WeaponTest : public FighterTest {
protected:
    // The pool is put in the scene before a fighter is armed or a weapon thrown, since Held()
    // reaches it through SceneObjectPool::instance().
    WeaponTest() {
        GameObject::Create("Pool").AddComponent<SceneObjectPool>();
        match_->gameStart = true;
    }

    // A fighter in the match's lists, holding the weapon of `kind`.
    PlayCharacter& Fighter(int index, glm::vec3 at, Kind kind = Kind::Knife) {
        PlayCharacter& fighter = Spawn(index, at);
        match_->characterListAll.emplace_back(&fighter.gameObject());
        match_->characterListLive.emplace_back(&fighter.gameObject());
        Arm(fighter, kind);
        return fighter;
    }

    // Takes the reach from the template and sets it twice, on the attribute and as the fighter's
    // attackDistance, so the two agree. The expected numbers in the tests rest on it: a knife's
    // reach is 8, a bomb's is 7.
    void Arm(PlayCharacter& fighter, Kind kind) {
        GameObject& weapon = builder_.GetWeapons().Template(kind);
        PlayCharacterAttribute* attribute = fighter.GetAttribute();
        attribute->WeaponProjectile = ObjectRef<GameObject>(&weapon);
        attribute->WeaponThrowDistance = weapon.GetComponent<WeaponThrow>()->GetThrowDistance();
        fighter.attackDistance = attribute->WeaponThrowDistance;
    }

    // A wall as the stage builds one: a solid block on the "Wall" layer with
    // a slightly smaller box tagged "WeaponWall" inside it.
    static GameObject& Wall(glm::vec2 center, glm::vec2 size, float yaw = 0.0f) {
        // `center` and `size` lie on the floor plane, so their y is the world's z. The block is 3
        // high with its middle at 1.5 and so stands on y = 0. A wall 0.5 deep at z = 4 has its
        // faces at 3.75 and 4.25.
        GameObject& block = GameObject::Create("Wall");
        block.SetTag("Wall");
        block.SetLayer(LayerMask::NameToLayer("Wall"));
        block.transform().SetPosition({center.x, 1.5f, center.y});
        block.transform().SetEulerAngles({0.0f, yaw, 0.0f});
        block.transform().SetLocalScale({size.x, 3.0f, size.y});
        block.AddComponent<BoxCollider>();
        GameObject& inner = GameObject::Create("WeaponWall", &block.transform());
        inner.SetTag("WeaponWall");
        inner.SetLayer(LayerMask::NameToLayer("Wall"));
        // As a child the inner box takes on the block's scale, so 0.98 is a share of each side: in
        // a wall 0.5 deep it is 0.49 deep.
        inner.AddComponent<BoxCollider>().size = glm::vec3(0.98f);
        return block;
    }

    // Weapons out of the pool now.
    std::vector<WeaponThrow*> Weapons() {
        // Walks the scene's roots, so it counts on a weapon in flight being an active root object
        // and on a pooled one not being that.
        std::vector<WeaponThrow*> out;
        for (const auto& root : engine().scenes().roots()) {
            if (root->activeSelf()) {
                if (auto* weapon = root->GetComponent<WeaponThrow>()) {
                    out.push_back(weapon);
                }
            }
        }
        return out;
    }

    // One weapon thrown by `fighter` at the aim it has, as the clip's
    // release does.
    WeaponThrow& ThrowOne(PlayCharacter& fighter, const glm::vec3& aim) {
        // The aim must be set before ThrowWeapon, which takes no target itself. Clip and reload
        // are passed by, so the weapon is out as soon as the call returns. The result is the last
        // active weapon among the roots; use it only when no earlier weapon is still out.
        fighter.attackTargetPoint = aim;
        fighter.ThrowWeapon(0);
        std::vector<WeaponThrow*> out = Weapons();
        EXPECT_FALSE(out.empty());
        return *out.back();
    }

    // The pool counts by the template's name. A count of 1 after a flight shows that the weapon
    // was handed back and not destroyed.
    int Held(Kind kind) {
        return SceneObjectPool::instance()->GetHeldCount(
            builder_.GetWeapons().Template(kind).name());
    }
};

TEST_F(WeaponTest, AnAttackAimsStartsTheClipAndReloadsByTheReloadSpeed) {
    struct Case {
        const char* name;
        float reloadSpeedPer;
        float reload;
    };
    // The reload is 2 seconds at 100 %, and the skill divides it: 2 * 100 / 200 = 1 second.
    const Case cases[] = {{"normal", 100.0f, 2.0f}, {"reload skill", 200.0f, 1.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        PlayCharacter& bot = Fighter(1, {x, 0.0f, 0.0f});
        bot.weaponAbility->reloadSpeedPer = c.reloadSpeedPer;
        Step(1);
        bot.OnAttack({3.0f, 0.0f, 0.0f});
        EXPECT_EQ(bot.currentState, State::attack) << c.name;
        EXPECT_TRUE(bot.attackNow) << c.name;
        // A straight weapon's aim is an offset from the fighter, not a world point: the second
        // case's bot stands at x = 30 and still expects (8, 0, 0). The request was only 3 long and
        // is stretched to the reach.
        EXPECT_NEAR(glm::distance(bot.attackTargetPoint, glm::vec3(8.0f, 0.0f, 0.0f)), 0.0f, 1e-4f)
            << c.name;
        EXPECT_NEAR(bot.transform().eulerAngles().y, 90.0f, 0.05f) << c.name;
        EXPECT_FLOAT_EQ(bot.attackStartTime, c.reload) << c.name;
        EXPECT_FLOAT_EQ(bot.attackWaitTime, c.reload) << c.name;

        // Requests while reloading are ignored, also after the clip ended.
        const int frames = static_cast<int>(std::lround(c.reload * 60.0f));
        // Two frames short of the reload, so 118 of 120 in the first case. The clip is over by
        // then, which shows that the running reload, and not the attack state, turns the request
        // down.
        Step(frames - 2);
        bot.OnAttack({-3.0f, 0.0f, 0.0f});
        EXPECT_EQ(bot.currentState, State::none) << c.name;
        EXPECT_GT(bot.attackStartTime, 0.0f) << c.name;
        // One frame past the reload in all. The timer has to stop at exactly 0 and not run below
        // it, and the next request is then taken.
        Step(3);
        EXPECT_FLOAT_EQ(bot.attackStartTime, 0.0f) << c.name;
        bot.OnAttack({-3.0f, 0.0f, 0.0f});
        EXPECT_EQ(bot.currentState, State::attack) << c.name;
        x += 30.0f;
    }
}

// A tap is an aim of almost no length, for which the fighter picks its own target. With the other
// fighter 150 units off there is none, and the refused tap must not cost a reload either:
// attackStartTime stays 0.
TEST_F(WeaponTest, ATapAimsAtTheNearestFighterWithinAHundredUnitsOrDoesNothing) {
    PlayCharacter& player = Fighter(0, {0.0f, 0.0f, 0.0f});
    PlayCharacter& far = Fighter(1, {0.0f, 0.0f, 150.0f});
    Step(1);
    player.OnAttack(glm::vec3(0.0f));
    EXPECT_FALSE(player.attackNow);
    EXPECT_EQ(player.currentState, State::none);
    EXPECT_FLOAT_EQ(player.attackStartTime, 0.0f);

    far.transform().SetPosition({-30.0f, 0.0f, 0.0f});
    Step(1);
    // An aim of about 0.14 still counts as a tap. Taken as a direction it would turn the player to
    // 45 degrees; instead it faces the target on the left, at 270.
    player.OnAttack({0.1f, 0.0f, 0.1f});
    EXPECT_TRUE(player.attackNow);
    EXPECT_FLOAT_EQ(player.attackStartTime, 2.0f);
    // Toward the target, at the weapon's reach.
    EXPECT_NEAR(glm::distance(player.attackTargetPoint, glm::vec3(-8.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(player.transform().eulerAngles().y, 270.0f, 0.05f);
}

TEST_F(WeaponTest, ThePlayersAimGoesWhereItsGuideMarks) {
    // The guide is put where the pad aims (within the reach); a straight
    // weapon flies that way, a lob lands there.
    struct Case {
        const char* name;
        Kind kind;
        glm::vec3 aim;
        glm::vec3 guide;
        glm::vec3 target;
    };
    // The knife's guide stays at the 3 units aimed while its target runs on to the full 8. For the
    // bomb the two agree on the floor plane, and an aim of 20 is cut to 7. The guide floats 0.1
    // above the floor.
    const Case cases[] = {
        {"knife", Kind::Knife, {3.0f, 0.0f, 0.0f}, {3.0f, 0.1f, 0.0f}, {8.0f, 0.0f, 0.0f}},
        {"bomb", Kind::Bomb, {0.0f, 0.0f, 4.0f}, {0.0f, 0.1f, 4.0f}, {0.0f, 0.0f, 4.0f}},
        {"bomb beyond reach",
         Kind::Bomb,
         {0.0f, 0.0f, 20.0f},
         {0.0f, 0.1f, 7.0f},
         {0.0f, 0.0f, 7.0f}},
    };
    for (const Case& c : cases) {
        PlayCharacter& player = Fighter(0, {0.0f, 0.0f, 0.0f}, c.kind);
        Step(1);
        ASSERT_NE(player.WeaponBoundaryGuide.Get(), nullptr) << c.name;
        player.OnAttack(c.aim);
        EXPECT_NEAR(glm::distance(player.WeaponBoundaryGuide->transform().position(), c.guide),
                    0.0f, 1e-4f)
            << c.name;
        EXPECT_FALSE(player.WeaponBoundaryGuide->activeSelf()) << c.name;
        EXPECT_NEAR(glm::distance(player.attackTargetPoint, c.target), 0.0f, 1e-4f) << c.name;
        // Each case puts a new player on the same spot, so the old one is switched off and struck
        // from both lists first.
        player.gameObject().SetActive(false);
        match_->characterListLive.clear();
        match_->characterListAll.clear();
    }
}

// The player is never told to move or attack here: the fighter picks its target, shows the marker
// on it and starts the attack by itself. At 30 units the bot is out of reach and neither happens.
TEST_F(WeaponTest, ThePlayerAutoAttacksWhatComesWithinItsReachWhileStanding) {
    PlayCharacter& player = Fighter(0, {0.0f, 0.0f, 0.0f});
    PlayCharacter& bot = Fighter(1, {0.0f, 0.0f, 30.0f});
    GameObject& marker = GameObject::Create("TargetMarker");
    match_->attackTargetIns = ObjectRef<GameObject>(&marker);
    std::vector<float> pad;
    player.hud.RightPadState = [&](float fill) { pad.push_back(fill); };
    Step(5);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_FALSE(player.attackNow);

    // Within the reach (8) times 1.5.
    bot.transform().SetPosition({0.0f, 0.0f, 11.5f});
    // 8 * 1.5 = 12, so the bot at 11.5 is just inside, though beyond the 8 units the knife itself
    // flies.
    Step(1);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_NEAR(marker.transform().position().z, 11.5f, 1e-4f);
    EXPECT_TRUE(player.attackNow);
    Step(60);
    ASSERT_FALSE(pad.empty());
    // The pad fills as the reload's share still to go. The first value is one frame into 120, so
    // 119/120; that it comes first also shows that the idle frames before the attack reported
    // nothing.
    EXPECT_NEAR(pad.front(), 1.0f - 1.0f / 120.0f, 1e-4f);
    // About 60 of the 120 frames are gone. One frame is worth 1/120, or 0.0083, so the tolerance
    // allows for one frame more or less.
    EXPECT_NEAR(pad.back(), 0.5f, 0.01f);
}

TEST_F(WeaponTest, AKnifeFliesStraightOverItsRangeAndVanishes) {
    PlayCharacter& bot = Fighter(1, {0.0f, 0.0f, 0.0f});
    Step(1);
    WeaponThrow& knife = ThrowOne(bot, {0.0f, 0.0f, 8.0f});
    EXPECT_NEAR(knife.transform().position().y, 1.2f, 1e-4f);
    // Range over speed: 8 units at 14 a second last 0.571 seconds, or 34.3 frames. So the knife is
    // still out after 30 frames and gone after 36.
    EXPECT_FLOAT_EQ(knife.destroyTime, 8.0f / 14.0f);
    Step(30);
    // A frame moves the knife 0.23 units, so 0.3 leaves room for one frame's difference.
    EXPECT_NEAR(knife.transform().position().z, 14.0f * 0.5f, 0.3f);
    EXPECT_NEAR(knife.transform().position().x, 0.0f, 1e-4f);
    Step(6);
    EXPECT_TRUE(Weapons().empty());
    EXPECT_EQ(Held(Kind::Knife), 1);

    // The range and speed skills stretch the flight.
    bot.weaponAbility->distancePer = 150.0f;
    bot.weaponAbility->weaponSpeedPer = 150.0f;
    // The range grows to 12 and the speed to 21, so the time in the air stays what it was: 12 / 21
    // = 8 / 14. The pool hands out the same object again, and its speed and time must be worked
    // out anew for this throw.
    WeaponThrow& again = ThrowOne(bot, {0.0f, 0.0f, 8.0f});
    EXPECT_EQ(&again, &knife);
    EXPECT_FLOAT_EQ(again.moveSpeed, 21.0f);
    EXPECT_FLOAT_EQ(again.destroyTime, 12.0f / 21.0f);
}

TEST_F(WeaponTest, ABombLobsOntoTheAimedPointAndLiesThere) {
    PlayCharacter& bot = Fighter(1, {0.0f, 0.0f, 0.0f}, Kind::Bomb);
    PlayCharacter& aiming = Fighter(2, {50.0f, 0.0f, 0.0f}, Kind::Bomb);
    Step(1);
    // A lob's aim is a world point, pulled in to the reach (7).
    aiming.OnAttack({0.0f, 0.0f, 20.0f});
    // Given as an offset of 20 along z from a fighter at x = 50, the aim ends as the world point
    // (50, 0, 7).
    EXPECT_NEAR(glm::distance(aiming.attackTargetPoint, glm::vec3(50.0f, 0.0f, 7.0f)), 0.0f, 1e-4f);
    // This fighter has an attack under way. Switching it off keeps its own bomb out of the counts
    // below, which expect just one weapon.
    aiming.gameObject().SetActive(false);
    bot.attackTargetPoint = {3.0f, 0.0f, 4.0f};
    bot.ThrowWeapon(0);
    ASSERT_EQ(Weapons().size(), 1u);
    WeaponThrow& bomb = *Weapons().front();
    ASSERT_EQ(bot.throwWeaponList.size(), 1u);
    // The child object stays hidden during the flight and is switched on by the landing, as
    // checked below.
    EXPECT_FALSE(bomb.child->activeSelf());

    // 5 units at 9 a second.
    // Past the landing, which is seen a frame after the lob reaches the floor.
    Step(static_cast<int>(std::ceil(5.0f / 9.0f * 60.0f)) + 3);
    // A lob that lands on its own has throwFinish set and throwStart still on. One stopped by a
    // wall ends with throwStart off, which is how the two ends are told apart.
    EXPECT_TRUE(bomb.throwFinish);
    EXPECT_TRUE(bomb.throwStart);
    EXPECT_TRUE(bomb.child->activeSelf());
    const glm::vec3 at = bomb.transform().position();
    EXPECT_NEAR(at.x, 3.0f, 0.3f);
    EXPECT_NEAR(at.z, 4.0f, 0.3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    EXPECT_NEAR(bomb.shadow->transform().position().y, 0.1f, 1e-4f);

    // It lies there for its range's time, then goes.
    Step(static_cast<int>(7.0f / 9.0f * 60.0f) - 5);
    EXPECT_EQ(Weapons().size(), 1u);
    Step(5);
    EXPECT_TRUE(Weapons().empty());
    EXPECT_TRUE(bot.throwWeaponList.empty());
}

// Unlike the knife, which flies at a height of 1.2, the blade moves at floor height from the throw
// on. It covers 5 units in 30 frames, which makes 10 a second.
TEST_F(WeaponTest, ALaidBladeSlidesOnTheFloor) {
    PlayCharacter& bot = Fighter(1, {0.0f, 0.0f, 0.0f}, Kind::Blade);
    Step(1);
    WeaponThrow& blade = ThrowOne(bot, {8.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(blade.transform().position().y, 0.0f);
    Step(30);
    EXPECT_FLOAT_EQ(blade.transform().position().y, 0.0f);
    EXPECT_NEAR(blade.transform().position().x, 5.0f, 0.3f);
}

TEST_F(WeaponTest, ABoomerangStopsAtItsRangeAndReturnsToItsThrower) {
    PlayCharacter& bot = Fighter(1, {0.0f, 0.0f, 0.0f}, Kind::Boomerang);
    Step(1);
    WeaponThrow& boomerang = ThrowOne(bot, {0.0f, 0.0f, 8.0f});
    Step(40);
    // throwStart goes off when the way out is over, yet the weapon stays out of the pool: at the
    // far end the boomerang only turns round.
    EXPECT_FALSE(boomerang.throwStart);
    EXPECT_NEAR(boomerang.transform().position().z, 8.0f, 0.25f);

    // It homes on the thrower where it has gone meanwhile.
    bot.transform().SetPosition({4.0f, 0.0f, 0.0f});
    // Going straight back would keep x at 0. An x above 0.5 proves that it steers for where the
    // thrower is now and not for where it threw from.
    Step(20);
    EXPECT_LT(boomerang.transform().position().z, 6.0f);
    EXPECT_GT(boomerang.transform().position().x, 0.5f);
    Step(60);
    EXPECT_TRUE(Weapons().empty());
    EXPECT_EQ(Held(Kind::Boomerang), 1);
}

// Both victims stand within the knife's 8 units, at 3 and 6, and a hit takes 10. Without the skill
// the first hit ends the flight and the farther fighter keeps its 100. With it both lose 10 once,
// although the knife overlaps each of them for several frames.
TEST_F(WeaponTest, AWeaponHitsAFighterOnceAndVanishesUnlessItPenetrates) {
    struct Case {
        const char* name;
        bool penetrationEnemy;
        float nearHp;
        float farHp;
    };
    const Case cases[] = {{"stops at the first", false, 90.0f, 100.0f},
                          {"passes through both", true, 90.0f, 90.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        PlayCharacter& bot = Fighter(1, {x, 0.0f, 0.0f});
        PlayCharacter& nearer = Fighter(2, {x, 0.0f, 3.0f});
        PlayCharacter& farther = Fighter(3, {x, 0.0f, 6.0f});
        bot.weaponAbility->penetrationEnemy = c.penetrationEnemy;
        Step(1);
        ThrowOne(bot, {0.0f, 0.0f, 8.0f});
        // The whole flight lasts 34.3 frames, so even the knife that passes through both has run
        // out its range by now.
        Step(45);
        EXPECT_FLOAT_EQ(nearer.GetHP(), c.nearHp) << c.name;
        EXPECT_FLOAT_EQ(farther.GetHP(), c.farHp) << c.name;
        EXPECT_FLOAT_EQ(bot.GetHP(), 100.0f) << c.name;
        EXPECT_TRUE(Weapons().empty()) << c.name;
        for (PlayCharacter* fighter : {&bot, &nearer, &farther}) {
            fighter->gameObject().SetActive(false);
        }
        match_->characterListLive.clear();
        match_->characterListAll.clear();
        x += 30.0f;
    }
}

// The wall's near face is at 3.75 and the fighter beyond at 6, inside the knife's range, so only
// the wall decides whether it is hit.
TEST_F(WeaponTest, AWallStopsAWeaponUnlessItPassesOrRebounds) {
    // A wall across the flight 4 units out; a fighter stands beyond it.
    struct Case {
        const char* name;
        bool penetrationWall;
        bool reboundWall;
        float beyondHp;
    };
    const Case cases[] = {{"stops", false, false, 100.0f},
                          {"passes", true, false, 90.0f},
                          {"rebounds", false, true, 100.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        Wall({x, 4.0f}, {6.0f, 0.5f});
        PlayCharacter& bot = Fighter(1, {x, 0.0f, 0.0f});
        PlayCharacter& beyond = Fighter(2, {x, 0.0f, 6.0f});
        bot.weaponAbility->penetrationWall = c.penetrationWall;
        bot.weaponAbility->reboundWall = c.reboundWall;
        bot.weaponAbility->reboundDamagePer = 80.0f;
        Step(1);
        WeaponThrow& knife = ThrowOne(bot, {0.0f, 0.0f, 8.0f});
        // 18 frames would carry the knife 4.2 units, past the 3.4 where its middle stops. So the
        // wall has already been met in every case, and the flight's 34 frames are not yet over.
        Step(18);
        if (!c.penetrationWall && !c.reboundWall) {
            // A trigger moved by hand meets the static wall: it stops there.
            EXPECT_FALSE(knife.throwStart) << c.name;
            EXPECT_NEAR(knife.transform().position().z, 3.75f - 0.35f, 0.3f) << c.name;
            // Two more frames show that the knife stays put and does not creep on into the wall.
            Step(2);
            EXPECT_NEAR(knife.transform().position().z, 3.75f - 0.35f, 0.3f) << c.name;
        }
        if (c.reboundWall) {
            EXPECT_TRUE(knife.throwStart) << c.name;
            // A head-on rebound turns the flight right round, and the damage drops to 80 %: 10 *
            // 0.8 = 8.
            EXPECT_NEAR(knife.throwDir.z, -1.0f, 1e-4f) << c.name;
            EXPECT_FLOAT_EQ(knife.damage, 8.0f) << c.name;
        }
        // A stopped knife is not put away at the wall but once its time runs out, so the pool
        // check has to wait for the rest of the flight.
        Step(30);
        EXPECT_FLOAT_EQ(beyond.GetHP(), c.beyondHp) << c.name;
        EXPECT_TRUE(Weapons().empty()) << c.name;
        for (PlayCharacter* fighter : {&bot, &beyond}) {
            fighter->gameObject().SetActive(false);
        }
        match_->characterListLive.clear();
        match_->characterListAll.clear();
        x += 30.0f;
    }
}

// The bomb is aimed at z = 6 but the wall stands at 2. Cut off in the air, it must still come down
// to the floor, end its throw and leave both the scene and its thrower's list; otherwise it would
// hang there or never go back to the pool.
TEST_F(WeaponTest, ALobStoppedByAWallDropsWhereItIsAndIsPutAway) {
    Wall({0.0f, 2.0f}, {6.0f, 0.5f});
    PlayCharacter& bot = Fighter(1, {0.0f, 0.0f, 0.0f}, Kind::Bomb);
    PlayCharacter& beyond = Fighter(2, {0.0f, 0.0f, 6.0f});
    Step(1);
    WeaponThrow& bomb = ThrowOne(bot, {0.0f, 0.0f, 6.0f});
    Step(60);
    EXPECT_FALSE(bomb.throwStart);
    EXPECT_TRUE(bomb.throwFinish);
    EXPECT_NEAR(bomb.transform().position().y, 0.0f, 1e-4f);
    EXPECT_LT(bomb.transform().position().z, 2.0f);
    EXPECT_FLOAT_EQ(beyond.GetHP(), 100.0f);
    Step(60);
    EXPECT_TRUE(Weapons().empty());
    EXPECT_TRUE(bot.throwWeaponList.empty());
}

// A boomerang ends its flight at its thrower. With the thrower destroyed ten frames in there is
// nobody to come back to, and it must still be handed to the pool instead of waiting for good.
TEST_F(WeaponTest, ABoomerangWhoseThrowerIsGoneIsPutAway) {
    PlayCharacter& bot = Fighter(1, {0.0f, 0.0f, 0.0f}, Kind::Boomerang);
    Step(1);
    ThrowOne(bot, {0.0f, 0.0f, 8.0f});
    Step(10);
    Object::Destroy(bot.gameObject());
    Step(40);
    EXPECT_TRUE(Weapons().empty());
    EXPECT_EQ(Held(Kind::Boomerang), 1);
}

// Degrees run from 0 along +z to 90 along +x. The wall's normal lies along z, so the mirror turns
// only that part round: (1, 0, 1) at 45 becomes (1, 0, -1) at 135. The model has to turn with the
// flight, hence the check of the yaw as well.
TEST_F(WeaponTest, AReboundMirrorsTheFlightAboutTheWallsNormal) {
    // A wall along x at z = 5: coming in at 45 degrees, leaving at 135.
    Wall({0.0f, 5.0f}, {20.0f, 0.5f});
    PlayCharacter& bot = Fighter(1, {0.0f, 0.0f, 0.0f});
    bot.weaponAbility->reboundWall = true;
    bot.weaponAbility->reboundDamagePer = 80.0f;
    Step(1);
    WeaponThrow& knife = ThrowOne(bot, glm::vec3(1.0f, 0.0f, 1.0f) * 8.0f);
    // 32 frames are about 7.5 units. The wall's face at z = 4.75 is at most 6.7 units away along
    // the slant, so the rebound has happened by then.
    Step(32);
    EXPECT_TRUE(knife.throwStart);
    EXPECT_NEAR(CommonFunc::GetDegree(knife.throwDir), 135.0f, 1e-3f);
    EXPECT_NEAR(knife.transform().eulerAngles().y, 135.0f, 0.05f);
    EXPECT_FLOAT_EQ(knife.damage, 8.0f);
}

// A touch costs damage whichever way the weapon is heading, but the flight is mirrored only when
// it heads into the wall. Mirroring it here would send the knife back into the wall it is leaving.
TEST_F(WeaponTest, AReboundingWeaponLeavingAWallLosesDamageButKeepsItsCourse) {
    Wall({0.0f, 5.0f}, {20.0f, 0.5f});
    PlayCharacter& bot = Fighter(1, {0.0f, 0.0f, 5.6f});
    bot.weaponAbility->reboundWall = true;
    bot.weaponAbility->reboundDamagePer = 80.0f;
    Step(1);
    // Thrown from the wall's face outward: it touches the wall going away.
    bot.attackTargetPoint = {0.0f, 0.0f, 8.0f};
    bot.ThrowWeapon(0);
    WeaponThrow& knife = *Weapons().front();
    // The wall's outer face is at 5.25. Moved to 5.3, the knife overlaps it while flying away
    // along +z, so the next step brings the touch.
    knife.transform().SetPosition({0.0f, 1.2f, 5.3f});
    Step(1);
    EXPECT_TRUE(knife.throwStart);
    EXPECT_NEAR(knife.throwDir.z, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(knife.damage, 8.0f);
}

// A weapon hits a fighter once in a flight, and a rebound begins a new flight. The target first
// loses the full 10 and then, on the way back, 80 % of it: 100 - 10 - 8 = 82. Penetration is
// needed too, or the first hit would end the knife before the wall.
TEST_F(WeaponTest, ANewFlightAfterAWallMayHitTheSameFighterAgain) {
    // The knife passes the fighter, rebounds off the wall behind it and
    // passes it again; without the rebound the wall only stops it.
    struct Case {
        const char* name;
        bool reboundWall;
        float hp;
    };
    const Case cases[] = {{"stopped", false, 90.0f}, {"rebounded", true, 82.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        Wall({x, 6.0f}, {6.0f, 0.5f});
        PlayCharacter& bot = Fighter(1, {x, 0.0f, -4.0f});
        PlayCharacter& target = Fighter(2, {x, 0.0f, 2.0f});
        bot.weaponAbility->penetrationEnemy = true;
        bot.weaponAbility->reboundWall = c.reboundWall;
        bot.weaponAbility->reboundDamagePer = 80.0f;
        // From z = -4 to the wall and back to the target at 2 is about 13 units, more than the
        // knife's plain 8. Three times the range gives 24, and the 70 frames below cover 16.
        bot.weaponAbility->distancePer = 300.0f;
        Step(1);
        ThrowOne(bot, {0.0f, 0.0f, 8.0f});
        Step(70);
        EXPECT_FLOAT_EQ(target.GetHP(), c.hp) << c.name;
        // The thrower is spared even when its own weapon comes back through it.
        EXPECT_FLOAT_EQ(bot.GetHP(), 100.0f) << c.name;
        for (PlayCharacter* fighter : {&bot, &target}) {
            fighter->gameObject().SetActive(false);
        }
        match_->characterListLive.clear();
        match_->characterListAll.clear();
        x += 30.0f;
    }
}

// One throw with both skills gives four weapons: one ahead with the full 10, two to the sides with
// 6 and one behind with 5. The size check together with the four different angles rules out a
// doubled or extra weapon.
TEST_F(WeaponTest, SideAndBackThrowsGoAtTheirAnglesWithTheirDamage) {
    PlayCharacter& bot = Fighter(1, {0.0f, 0.0f, 0.0f});
    bot.ApplySkill(SkillType::weaponThrowSide, 1);
    bot.ApplySkill(SkillType::weaponThrowBack, 1);
    Step(1);
    bot.attackTargetPoint = {0.0f, 0.0f, 8.0f};
    bot.OnAnimThrow();
    std::vector<WeaponThrow*> thrown = Weapons();
    ASSERT_EQ(thrown.size(), 4u);
    struct Expected {
        float yaw;
        float damage;
    };
    const Expected expected[] = {{0.0f, 10.0f}, {90.0f, 6.0f}, {-90.0f, 6.0f}, {180.0f, 5.0f}};
    for (const Expected& e : expected) {
        // The weapons are looked up by their direction, so the test does not depend on the order
        // in which they were thrown.
        const auto match = std::find_if(thrown.begin(), thrown.end(), [&](WeaponThrow* w) {
            return std::abs(CommonFunc::GetDegreeAbs(CommonFunc::GetDegree(w->throwDir) - e.yaw)) <
                   1e-3f;
        });
        ASSERT_NE(match, thrown.end()) << e.yaw;
        EXPECT_FLOAT_EQ((*match)->damage, e.damage) << e.yaw;
    }
}

// Both throw in the same frame from 4 units apart, and both are hurt, so neither knife stops the
// other. Thrown weapons do not compare sides, whereas the touch hits of Weapon tested further down
// do.
TEST_F(WeaponTest, BotsOfOneSideHurtEachOther) {
    PlayCharacter& first = Fighter(1, {0.0f, 0.0f, 0.0f});
    PlayCharacter& second = Fighter(2, {0.0f, 0.0f, 4.0f});
    ASSERT_EQ(first.GetTeamSide(), second.GetTeamSide());
    Step(1);
    ThrowOne(first, {0.0f, 0.0f, 8.0f});
    second.attackTargetPoint = {0.0f, 0.0f, -8.0f};
    second.ThrowWeapon(0);
    Step(30);
    EXPECT_FLOAT_EQ(first.GetHP(), 90.0f);
    EXPECT_FLOAT_EQ(second.GetHP(), 90.0f);
}

// Only the damage is held back by `immortal`. The slowing to half speed and the running poison
// come with the hit in both cases. Poison is the only skill given; the slow comes along with the
// Blade.
TEST_F(WeaponTest, PoisonAndIceLandOnAHitEvenOnAProtectedFighter) {
    struct Case {
        const char* name;
        bool protectedVictim;
        float hpAfterHit;
    };
    const Case cases[] = {{"open", false, 90.0f}, {"protected", true, 100.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        PlayCharacter& bot = Fighter(1, {x, 0.0f, 0.0f}, Kind::Blade);
        PlayCharacter& victim = Fighter(2, {x, 0.0f, 3.0f});
        bot.ApplySkill(SkillType::poison, 1);
        Step(1);
        victim.immortal = c.protectedVictim;
        ThrowOne(bot, {0.0f, 0.0f, 8.0f});
        Step(20);
        EXPECT_FLOAT_EQ(victim.GetHP(), c.hpAfterHit) << c.name;
        EXPECT_TRUE(victim.IsSlow) << c.name;
        EXPECT_FLOAT_EQ(victim.currentSpeed, kSpeed * 0.5f) << c.name;
        EXPECT_TRUE(victim.poisonCo.IsRunning()) << c.name;
        // Ticks of 20 % of the hit; a protected fighter ignores them.
        Step(65);
        // One tick falls within the frames watched: 20 % of 10 is 2, so 90 becomes 88.
        EXPECT_FLOAT_EQ(victim.GetHP(), c.protectedVictim ? 100.0f : 88.0f) << c.name;
        x += 30.0f;
    }
}

TEST_F(WeaponTest, CriticalHitsComeOnlyWithTheSkill) {
    PlayCharacter& player = Fighter(0, {0.0f, 0.0f, 0.0f});
    PlayCharacter& victim = Fighter(1, {0.0f, 0.0f, 30.0f});
    std::vector<int> hits;
    player.hud.SetHit = [&](int kind) { hits.push_back(kind); };
    Step(1);
    const auto strike = [&](int times) {
        int critical = 0;
        for (int i = 0; i < times; ++i) {
            // Filled up before every hit, so that the victim outlives hundreds of them and the
            // loss can be read off exactly.
            victim.currentHP = 1000.0f;
            WeaponThrow& knife = ThrowOne(player, {0.0f, 0.0f, 8.0f});
            // The hit is called directly, without stepping the flight. The victim stands 30 units
            // away, where neither the knife nor the player's own automatic attack would reach it.
            knife.OnHitPlayer(victim);
            critical += hits.back() == 2 ? 1 : 0;
            if (hits.back() == 2) {
                EXPECT_FLOAT_EQ(victim.GetHP(), 1000.0f - 15.0f);
            } else {
                EXPECT_FLOAT_EQ(victim.GetHP(), 1000.0f - 10.0f);
            }
        }
        return critical;
    };
    // Without the skill not even the base 5 % applies: 200 hits give no critical one.
    EXPECT_EQ(strike(200), 0);
    // 5 % plus the skill's 10 %, for 150 % of the hit.
    player.ApplySkill(SkillType::criticalChance, 1);
    // At 15 % some 60 of 400 hits are critical. The limits of 30 and 90 lie about four standard
    // deviations either side, so chance alone hardly ever fails the test.
    const int critical = strike(400);
    EXPECT_GT(critical, 30);
    EXPECT_LT(critical, 90);
    // 200 + 400: each hit is reported to the HUD once, and kind 2 marks a critical one.
    EXPECT_EQ(hits.size(), 600u);
}

// Each fighter walks into the trigger ahead of it. The player must set off the gate, while the bot
// must leave the healer's flag as it was and walk on, so one run shows both a trigger that works
// and one that is ignored.
TEST_F(WeaponTest, OnlyThePlayersFighterUsesTheTownTriggers) {
    // The gate on the player's way, the healer on the bot's.
    for (const auto& [tag, x] : {std::pair{"TownGate", 0.0f}, std::pair{"TownHealer", 20.0f}}) {
        GameObject& trigger = GameObject::Create(tag);
        trigger.SetTag(tag);
        trigger.transform().SetPosition({x, 1.0f, 3.0f});
        auto& box = trigger.AddComponent<BoxCollider>();
        box.size = {2.0f, 2.0f, 1.0f};
        box.isTrigger = true;
    }
    PlayCharacter& player = Fighter(0, {0.0f, 0.0f, 0.0f});
    PlayCharacter& bot = Fighter(1, {20.0f, 0.0f, 0.0f});
    match_->CharacterMy = ObjectRef<PlayCharacter>(&player);
    match_->isHealAdsEnable = true;
    Step(1);
    player.OnMove({0.0f, 0.0f, 1.0f});
    bot.OnMove({0.0f, 0.0f, 1.0f});
    // The gate is met after about 20 frames; the next step would start half
    // a second later.
    Step(25);
    EXPECT_TRUE(match_->nextStepIng);
    EXPECT_TRUE(match_->isHealAdsEnable);
    EXPECT_EQ(bot.currentMoveState, PlayCharacter::CharacterMoveState::move);
}

// A sound that starts takes a source out of its pool, so a smaller pool means that something is
// heard. The thrower 40 units away leaves the three sources alone, the one 5 units away takes one.
// Both are checked before any step, as the throw itself starts the sound.
TEST_F(WeaponTest, WeaponsAreHeardOnlyNearThePlayersFighter) {
    SoundManager& sounds = GameObject::Create("Sound").AddComponent<SoundManager>();
    Step(1);
    ASSERT_EQ(sounds.audioSourcePoolOthers.size(), 3u);
    PlayCharacter& player = Fighter(0, {0.0f, 0.0f, 0.0f});
    match_->CharacterMy = ObjectRef<PlayCharacter>(&player);
    PlayCharacter& far = Fighter(1, {40.0f, 0.0f, 0.0f});
    PlayCharacter& near = Fighter(2, {-5.0f, 0.0f, 0.0f});
    // Reloading: the player throws nothing of its own here.
    player.attackStartTime = 100.0f;
    Step(1);
    ThrowOne(far, {0.0f, 0.0f, 8.0f});
    EXPECT_EQ(sounds.audioSourcePoolOthers.size(), 3u);
    // The throw, then the hit on the player: the hit is the player's sound.
    ThrowOne(near, {8.0f, 0.0f, 0.0f});
    EXPECT_EQ(sounds.audioSourcePoolOthers.size(), 2u);
    EXPECT_EQ(sounds.audioSourcePoolMy.size(), 3u);
    Step(20);
    EXPECT_LT(player.GetHP(), 100.0f);
    EXPECT_EQ(sounds.audioSourcePoolMy.size(), 2u);
}

// Counts the contacts a relay hands it.
class ContactTaker final : public Component, public ICollider {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ContactTaker>(*this);
    }
    int contacts = 0;
    void OnCollisionEvent(Collider&) override { ++contacts; }
};

// Four pairs stand apart along x, each a holder at z = 0 and a walker coming from z = 5. The first
// two pairs carry a Weapon, which hurts only another side; the last two carry an attack collider,
// which hurts only when its holder is a monster.
TEST_F(WeaponTest, TouchHitsCompareSidesAndAMonstersHitBoxHurtsOnlyForAMonster) {
    // A trigger under the holder that the others walk into.
    const auto hitBox = [](PlayCharacter& holder) -> GameObject& {
        GameObject& box = GameObject::Create("HitBox", &holder.transform());
        // With a size of 1 the box spans z from 1.5 to 2.5 ahead of the holder, so a walker meets
        // it before reaching the holder.
        box.transform().SetLocalPosition({0.0f, 1.0f, 2.0f});
        auto& trigger = box.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = glm::vec3(1.0f);
        return box;
    };
    // Past the first stage, so the player takes its hits in full.
    match_->currentStageNo = 2;
    PlayCharacter& bot = Fighter(1, {0.0f, 0.0f, 0.0f});
    hitBox(bot).AddComponent<Weapon>().SetPlayCharacter(&bot);
    PlayCharacter& player = Fighter(0, {0.0f, 0.0f, 5.0f});
    PlayCharacter& mate = Fighter(2, {-20.0f, 0.0f, 5.0f});
    PlayCharacter& other = Fighter(3, {-20.0f, 0.0f, 0.0f});
    hitBox(other).AddComponent<Weapon>().SetPlayCharacter(&other);

    PlayCharacter& monster = Fighter(4, {20.0f, 0.0f, 0.0f});
    monster.team = PlayerID::npc;
    PlayCharacter& prey = Fighter(5, {20.0f, 0.0f, 5.0f});
    auto& bite = hitBox(monster).AddComponent<PlayCharacterAttackCollider>();
    // The collider is set on the attribute first, so that it is in place when SetPlayCharacter
    // runs. The plain bot's collider is given its fighter directly; both boxes thus have a holder,
    // and the team makes the difference.
    monster.GetAttribute()->attackCollider = ObjectRef<PlayCharacterAttackCollider>(&bite);
    monster.GetAttribute()->SetPlayCharacter(monster);
    // The same hit box on a bot's model does nothing.
    PlayCharacter& plain = Fighter(6, {40.0f, 0.0f, 0.0f});
    PlayCharacter& safe = Fighter(7, {40.0f, 0.0f, 5.0f});
    hitBox(plain).AddComponent<PlayCharacterAttackCollider>().character =
        ObjectRef<PlayCharacter>(&plain);

    Step(1);
    for (PlayCharacter* walker : {&player, &mate, &prey, &safe}) {
        walker->OnMove({0.0f, 0.0f, -1.0f});
    }
    Step(40);
    EXPECT_FLOAT_EQ(player.GetHP(), 90.0f) << "another side";
    EXPECT_FLOAT_EQ(mate.GetHP(), 100.0f) << "the same side";
    EXPECT_FLOAT_EQ(prey.GetHP(), 90.0f) << "a monster's bite";
    EXPECT_FLOAT_EQ(safe.GetHP(), 100.0f) << "not a monster";
}

TEST_F(WeaponTest, ARelayHandsWhatEntersItsTriggerToItsReceiver) {
    GameObject& item = GameObject::Create("Item");
    auto& taker = item.AddComponent<ContactTaker>();
    GameObject& zone = GameObject::Create("Zone", &item.transform());
    zone.transform().SetLocalPosition({0.0f, 1.0f, 3.0f});
    auto& trigger = zone.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    auto& relay = zone.AddComponent<CollisionEvent>();
    relay.SetBase(&taker);
    PlayCharacter& bot = Fighter(1, {0.0f, 0.0f, 0.0f});
    Step(1);
    bot.OnMove({0.0f, 0.0f, 1.0f});
    Step(40);
    // One for the whole crossing: the relay reports the entry and not every frame of overlap.
    EXPECT_EQ(taker.contacts, 1);

    // A receiver that is gone is never called.
    Object::DestroyImmediate(taker);
    bot.transform().SetPosition({0.0f, 0.0f, -3.0f});
    Step(40);
    EXPECT_EQ(relay.GetBase(), nullptr);
}

}  // namespace
}  // namespace gemfall::test
