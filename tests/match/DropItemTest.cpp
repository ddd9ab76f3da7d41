/*
 * Tests items lying in the arena and thrown objects by stepping the engine frame by frame, sixty
 * frames to a second. Most item tests lay a pooled item, let it wake, deliver a touch by calling
 * OnCollisionEvent directly, and step about seventy frames until the pickup has run its course.
 * They then check the fighter's counters, the list the item was lying in and the number of objects
 * the pool holds. The ThrowItem tests need none of the fighters or the pool and follow one object
 * from throw to landing.
 */
#include <algorithm>
#include <glm/geometric.hpp>

#include "content/StageBuilder.h"
#include "core/SceneObjectPool.h"
#include "fighter/FighterFixture.h"
#include "match/DropItem.h"
#include "match/GameConfig.h"
#include "match/GamePlayConfig.h"
#include "match/GemFlight.h"
#include "match/StageInfo.h"
#include "match/ThrowItem.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace gemfall::test {
namespace {

// Unlike any count of gems in these tests, so experience taken from the config can't be mistaken
// for a gem count.
constexpr int kGemExp = 7;

// Fighters of the fighter fixture on an arena that lists its gems, with a
// pool, the match tuning and the healing rule.
class DropItemTest : public FighterTest {
protected:
    // The configs, stage and item templates have to exist before an item is laid: Lay and the
    // tests reach them through these pointers or through GamePlayConfig::instance().
    DropItemTest() {
        pool_ = &GameObject::Create("Pool").AddComponent<SceneObjectPool>();
        GameObject::Create("PlayConfig").AddComponent<GamePlayConfig>().gemExpInPlay = kGemExp;
        GameObject::Create("Config").AddComponent<GameConfig>().hpItemHealAmount = 0.3f;
        stage_ = &GameObject::Create("Arena").AddComponent<StageInfo>();
        gemTemplate_ = &StageBuilder::BuildGemTemplate();
        healTemplate_ = &StageBuilder::BuildHPItemTemplate();
        match_->HPItem = healTemplate_;
    }

    // Spawns a fighter tied to the stage and enters it among the match's live characters, as a
    // running match would have it.
    PlayCharacter& Fighter(int playerIndex, glm::vec3 at) {
        PlayCharacter& fighter = Spawn(playerIndex, at);
        fighter.stage = stage_;
        match_->characterListLive.emplace_back(&fighter.gameObject());
        return fighter;
    }

    // An item from the pool laid at `at` and woken up, as the stage lays one.
    DropItem& Lay(const GameObject& templateObject, glm::vec3 at) {
        // The pool hands out a held object of this template if it has one, which is why a test can
        // get the same item twice.
        GameObject& object = pool_->GetItem(templateObject);
        object.transform().SetPosition(at);
        DropItem& item = *object.GetComponent<DropItem>();
        item.CreateItem();
        // Gems are listed by the stage and heal items by the match. An item has to be in its list
        // for the tests to see it leave on pickup.
        if (item.GetItemType() == PlayItemType::gem) {
            stage_->AddDropItem(item);
        } else {
            match_->createHPItemList.emplace_back(&object);
        }
        // One frame more than the second an item sleeps, so it is awake when returned.
        Step(61);
        return item;
    }

    // The fighter's controller as the collider that OnCollisionEvent expects.
    static Collider& BodyOf(PlayCharacter& fighter) {
        return *fighter.gameObject().GetComponent<CharacterController>();
    }

    // Compares addresses, so it finds this very item and not merely one of the same kind.
    bool Lying(const DropItem& item) const {
        return std::ranges::any_of(stage_->dropItemList, [&](const ObjectRef<DropItem>& lying) {
            return lying.Get() == &item;
        });
    }

    SceneObjectPool* pool_ = nullptr;
    StageInfo* stage_ = nullptr;
    GameObject* gemTemplate_ = nullptr;
    GameObject* healTemplate_ = nullptr;
};

// Lays the gem by hand instead of through Lay, which would step past the sleep that is checked
// first. The fighter waits five units away, so no real contact happens until it is moved onto the
// gem.
TEST_F(DropItemTest, AFreshItemSleepsForASecondThenAFighterWalkingOnItAbsorbsIt) {
    PlayCharacter& player = Fighter(0, {5.0f, 0.0f, 0.0f});
    const int gems = player.GetCurrentGemItemCount();
    GameObject& object = pool_->GetItem(*gemTemplate_);
    object.transform().SetPosition({0.0f, 0.0f, 0.0f});
    DropItem& gem = *object.GetComponent<DropItem>();
    gem.CreateItem();
    stage_->AddDropItem(gem);
    EXPECT_FALSE(gem.isActive);
    // A touch during the first second is not a pickup.
    gem.OnCollisionEvent(BodyOf(player));
    EXPECT_FALSE(gem.accuireReserve);
    Step(61);
    ASSERT_TRUE(gem.isActive);

    // The contact comes through the real trigger when the fighter stands on it.
    player.transform().SetPosition({0.0f, 0.0f, 0.0f});
    // Being reserved and leaving the stage's list happen at contact; the gem count and experience
    // are checked only after the longer step that follows.
    Step(2);
    EXPECT_TRUE(gem.accuireReserve);
    EXPECT_FALSE(Lying(gem));
    Step(70);
    EXPECT_EQ(player.GetCurrentGemItemCount(), gems + 1);
    EXPECT_EQ(player.exp, kGemExp);
    EXPECT_TRUE(player.getGemList.empty());
    EXPECT_FALSE(object.activeSelf());
    // The gem was the only one taken out, so one held object means it came back exactly once.
    EXPECT_EQ(pool_->GetHeldCount("Gem"), 1);
}

// Runs two gems one after the other through a pool with a single reserved flight. The second round
// passes only if the first flight was returned and is used again.
TEST_F(DropItemTest, ATakenGemFliesInAnArcIntoItsCollectorAndGoesBackToThePool) {
    const GamePlayConfig& config = *GamePlayConfig::instance();
    match_->gemFlight = &StageBuilder::BuildGemFlightTemplate(nullptr, *gemTemplate_);
    pool_->Reserve(*match_->gemFlight, 1);
    // The flight must show the same mesh and material as the gem it stands for, both found on the
    // child named Stone.
    const auto lookOf = [](const GameObject& object) {
        return object.transform().Find("Stone")->gameObject().GetComponent<MeshRenderer>();
    };
    PlayCharacter& player = Fighter(0, {3.0f, 0.0f, 0.0f});
    const int gems = player.GetCurrentGemItemCount();
    for (int gem = 0; gem < 2; ++gem) {
        DropItem& item = Lay(*gemTemplate_, {0.0f, 0.0f, 0.0f});
        item.OnCollisionEvent(BodyOf(player));
        GemFlight* flight = nullptr;
        // The flight starts some frames after the touch, so the loop steps until one is active and
        // gives up after 70 frames.
        for (int frame = 0; frame < 70 && flight == nullptr; ++frame) {
            Step(1);
            flight = Engine::Current().components().FindActive<GemFlight>();
        }
        ASSERT_NE(flight, nullptr) << "gem " << gem;
        EXPECT_EQ(pool_->GetHeldCount("GemFlight"), 0) << "the reserved flight is reused";
        EXPECT_EQ(lookOf(flight->gameObject())->mesh(), lookOf(*gemTemplate_)->mesh());
        EXPECT_EQ(lookOf(flight->gameObject())->material(), lookOf(*gemTemplate_)->material());
        const glm::vec3 from = flight->transform().position();
        const glm::vec3 chest =
            player.transform().position() + glm::vec3(0, GemFlight::kChestHeight, 0);
        // An arc, not a glide: half-way through it stands well over the
        // straight line between its ends.
        const int halfway = static_cast<int>(config.gemFlightTime * 60.0f / 2.0f);
        float middle = 0.0f;
        // Steps to the end of the flight and keeps the height from the halfway frame alone; the
        // other frames leave the value as it was.
        for (int frame = 1; flight->IsFlying(); ++frame) {
            Step(1);
            middle = frame == halfway ? flight->transform().position().y : middle;
        }
        // The midpoint of the straight line plus half the configured height. With ends at 0 and 1
        // and a height of 2, the flight would have to be above 1.5.
        EXPECT_GT(middle, (from.y + chest.y) * 0.5f + config.gemFlightHeight * 0.5f)
            << "gem " << gem;
        // The flight object is already inactive here, but it keeps its last position until it is
        // used again.
        EXPECT_LT(glm::distance(flight->transform().position(), chest), 0.05f) << "gem " << gem;
        EXPECT_FALSE(flight->gameObject().activeSelf());
        EXPECT_EQ(pool_->GetHeldCount("GemFlight"), 1);
    }
    EXPECT_EQ(player.GetCurrentGemItemCount(), gems + 2);
}

// The gem lies five units up, clear of both fighters on the ground, so the two calls below are its
// only touches. The bot's comes first and must win, although the player's arrives in the same
// frame.
TEST_F(DropItemTest, OnlyTheFirstFighterTouchingAGemGetsItAndItCountsOnce) {
    PlayCharacter& player = Fighter(0, {2.0f, 0.0f, 0.0f});
    PlayCharacter& bot = Fighter(1, {-2.0f, 0.0f, 0.0f});
    const int playerGems = player.GetCurrentGemItemCount();
    const int botGems = bot.GetCurrentGemItemCount();
    DropItem& gem = Lay(*gemTemplate_, {0.0f, 5.0f, 0.0f});

    // Both touch it in the same moment.
    gem.OnCollisionEvent(BodyOf(bot));
    gem.OnCollisionEvent(BodyOf(player));
    // The item joins the fighter's list at the touch, while the gem count rises only when it has
    // been drawn in.
    EXPECT_EQ(bot.getGemList.size(), 1u);
    EXPECT_TRUE(player.getGemList.empty());
    Step(70);
    EXPECT_EQ(bot.GetCurrentGemItemCount(), botGems + 1);
    EXPECT_EQ(player.GetCurrentGemItemCount(), playerGems);
    // A bot's gem gives no experience to anyone.
    EXPECT_EQ(bot.exp, 0);
    EXPECT_EQ(player.exp, 0);
    EXPECT_EQ(pool_->GetHeldCount("Gem"), 1);
}

// A refused touch must leave no trace: no reservation, no entry in the fighter's list, and the gem
// still on the stage. The last touch, by a living player, shows that the earlier refusals didn't
// use the gem up.
TEST_F(DropItemTest, AMonsterOrADeadFighterIsRefusedAndTheGemStaysForOthers) {
    PlayCharacter& monster = Fighter(1, {3.0f, 0.0f, 0.0f});
    monster.team = PlayerID::npc;
    PlayCharacter& dead = Fighter(2, {-3.0f, 0.0f, 0.0f});
    dead.currentState = PlayCharacter::CharacterState::die;
    PlayCharacter& player = Fighter(0, {0.0f, 0.0f, 3.0f});
    const int monsterGems = monster.GetCurrentGemItemCount();
    DropItem& gem = Lay(*gemTemplate_, {0.0f, 5.0f, 0.0f});

    for (PlayCharacter* refused : {&monster, &dead}) {
        gem.OnCollisionEvent(BodyOf(*refused));
        EXPECT_FALSE(gem.accuireReserve);
        EXPECT_TRUE(refused->getGemList.empty());
        EXPECT_TRUE(Lying(gem));
    }
    // Long enough for a pickup to finish, so one begun by mistake would show in the count or in
    // the gem going inactive.
    Step(70);
    EXPECT_EQ(monster.GetCurrentGemItemCount(), monsterGems);
    EXPECT_TRUE(gem.gameObject().activeSelf());

    // Something that is no fighter is ignored too.
    Rigidbody& crate = MakeBox("Crate", {9.0f, 0.5f, 0.0f}, glm::vec3(1.0f), "Obstacle")
                           .gameObject()
                           .AddComponent<Rigidbody>();
    gem.OnCollisionEvent(*crate.gameObject().GetComponent<Collider>());
    EXPECT_FALSE(gem.accuireReserve);

    gem.OnCollisionEvent(BodyOf(player));
    EXPECT_TRUE(gem.accuireReserve);
    EXPECT_EQ(player.getGemList.size(), 1u);
}

TEST_F(DropItemTest, AHealItemRestoresItsShareOfHpEvenPastTheMaximum) {
    PlayCharacter& player = Fighter(0, {0.0f, 0.0f, 4.0f});
    player.HPAdd = 20.0f;  // maximum 120
    struct Case {
        float before;
        float after;
    };
    // 30 of the base 100 HP, with no cap at the maximum.
    for (const Case c : {Case{40.0f, 70.0f}, Case{100.0f, 130.0f}, Case{120.0f, 150.0f}}) {
        player.currentHP = c.before;
        DropItem& item = Lay(*healTemplate_, {0.0f, 5.0f, 0.0f});
        GameObject& object = item.gameObject();
        item.OnCollisionEvent(BodyOf(player));
        Step(70);
        EXPECT_FLOAT_EQ(player.GetHP(), c.after) << "from " << c.before;
        EXPECT_TRUE(match_->createHPItemList.empty());
        EXPECT_FALSE(object.activeSelf());
        // Healing leaves the gem count where it stood, on every pass.
        EXPECT_EQ(player.GetCurrentGemItemCount(), 1);
    }
    EXPECT_EQ(player.exp, 0);
}

// Both kinds of item are on their way to the bot when it is switched off. They must go back to the
// pool at once, with no frame stepped in between, and leave the bot's own list empty.
TEST_F(DropItemTest, AFighterGoingInactiveGivesBackTheItemsItWasDrawingIn) {
    PlayCharacter& bot = Fighter(1, {0.0f, 0.0f, 0.0f});
    DropItem& gem = Lay(*gemTemplate_, {10.0f, 5.0f, 0.0f});
    DropItem& heal = Lay(*healTemplate_, {-10.0f, 5.0f, 0.0f});
    gem.OnCollisionEvent(BodyOf(bot));
    heal.OnCollisionEvent(BodyOf(bot));
    ASSERT_EQ(bot.getGemList.size(), 2u);
    bot.gameObject().SetActive(false);
    EXPECT_TRUE(bot.getGemList.empty());
    EXPECT_TRUE(match_->createHPItemList.empty());
    EXPECT_EQ(pool_->GetHeldCount("Gem"), 1);
    EXPECT_EQ(pool_->GetHeldCount("HPItem"), 1);

    // Laid again, the gem starts afresh and can be taken by another fighter.
    PlayCharacter& player = Fighter(0, {0.0f, 0.0f, 5.0f});
    // The pool holds that one gem, so the same object comes out again; a reservation left over
    // from the bot would make it refuse the player.
    DropItem& again = Lay(*gemTemplate_, {0.0f, 5.0f, 5.0f});
    EXPECT_EQ(&again, &gem);
    EXPECT_FALSE(again.accuireReserve);
    again.OnCollisionEvent(BodyOf(player));
    Step(70);
    EXPECT_EQ(player.exp, kGemExp);
}

// Here the pool takes the item back instead of the fighter letting go. Five frames leave the
// pickup under way, and the seventy after it would complete any pickup that was still running.
TEST_F(DropItemTest, AnItemTakenBackWhileDrawnInGivesNothing) {
    PlayCharacter& player = Fighter(0, {0.0f, 0.0f, 0.0f});
    const int gems = player.GetCurrentGemItemCount();
    DropItem& gem = Lay(*gemTemplate_, {10.0f, 5.0f, 0.0f});
    gem.OnCollisionEvent(BodyOf(player));
    Step(5);
    pool_->ReturnItem(gem.gameObject());
    Step(70);
    EXPECT_EQ(player.GetCurrentGemItemCount(), gems);
    EXPECT_EQ(player.exp, 0);
    EXPECT_TRUE(player.getGemList.empty());
}

TEST_F(DropItemTest, AReusedItemShowsNoTrailFromItsOldPlace) {
    // The trail is added to the template before the first gem is laid, so the copy that the pool
    // makes carries it.
    GameObject& sparkle = GameObject::Create("Sparkle", &gemTemplate_->transform());
    // Ten seconds outlast the test, which steps 61 + 10 + 61 = 132 frames, or 2.2 s. Old points
    // can't simply expire; they have to be cleared on reuse.
    sparkle.AddComponent<TrailRenderer>().time = 10.0f;
    DropItem& gem = Lay(*gemTemplate_, {0.0f, 1.0f, 0.0f});
    // Scattered: it slides and leaves a streak.
    for (int i = 1; i <= 10; ++i) {
        gem.transform().SetPosition({0.2f * static_cast<float>(i), 1.0f, 0.0f});
        Step(1);
    }
    const TrailRenderer& trail = *gem.gameObject().GetComponentInChildren<TrailRenderer>();
    ASSERT_GT(trail.pointCount(), 2);

    // Taken out of the stage's list first, because returning an item by hand isn't a pickup that
    // would do so.
    stage_->RemoveDropItem(gem);
    pool_->ReturnItem(gem.gameObject());
    const glm::vec3 next{-15.0f, 1.0f, 8.0f};
    DropItem& again = Lay(*gemTemplate_, next);
    ASSERT_EQ(&again, &gem);
    // A single point left from the slide would lie far from the new place and fail this; an empty
    // trail passes.
    for (int i = 0; i < trail.pointCount(); ++i) {
        EXPECT_LT(glm::distance(trail.GetPoint(i).position, next), 0.01f);
    }
}

// Only the sideways part of a slow item's velocity is dropped: at 3 units a second it stops within
// a frame yet still loses height. At 12 it keeps more than 5 after the same single frame.
TEST_F(DropItemTest, ASlowItemStopsSlidingButStillFalls) {
    DropItem& gem = Lay(*gemTemplate_, {20.0f, 3.0f, 0.0f});
    Rigidbody& body = gem.gameObject().AddComponent<Rigidbody>();
    body.velocity = {3.0f, 0.0f, 0.0f};
    Step(1);
    EXPECT_FLOAT_EQ(body.velocity.x, 0.0f);
    EXPECT_LT(gem.transform().position().y, 3.0f);
    body.velocity = {12.0f, 0.0f, 0.0f};
    Step(1);
    EXPECT_GT(body.velocity.x, 5.0f);
}

using ThrowItemTest = EngineTest;

// The first pass lingers half a second after landing and is then destroyed; a linger time of zero
// means that the object stays until someone else removes it.
TEST_F(ThrowItemTest, FliesStraightAlongItsHeadingUntilItLandsThenLingersOrStays) {
    for (const float linger : {0.5f, 0.0f}) {
        GameObject& object = GameObject::Create("Throw");
        object.transform().SetPosition({0.0f, 1.0f, 0.0f});
        GameObject& visible = GameObject::Create("Model", &object.transform());
        ThrowItem& item = object.AddComponent<ThrowItem>();
        item.child = &visible;
        item.speed = 6.0f;
        item.selfDestroyTime = linger;
        // Down at 1 unit a second with a heading along +x.
        item.Throw(3, {6.0f, -1.0f, 0.0f}, 25.0f);
        EXPECT_EQ(item.GetPlayerIndex(), 3);
        // A yaw of 90 degrees faces +x, the level part of the heading; the downward part doesn't
        // enter into it.
        EXPECT_NEAR(object.transform().eulerAngles().y, 90.0f, 1e-3f);
        ObjectRef<GameObject> ref(&object);

        Step(30);
        ASSERT_TRUE(item.IsFlying());
        const glm::vec3 midway = object.transform().position();
        EXPECT_NEAR(midway.z, 0.0f, 1e-5f);
        // Distance along x over height lost keeps the heading's ratio of 6 to 1. After 30 frames
        // that is about 3 units along and 0.5 down.
        EXPECT_NEAR(midway.x / (1.0f - midway.y), 6.0f, 1e-3f);

        // From a height of 1 the fall takes about 60 frames, so frame 70 finds it landed near x =
        // 6.
        Step(40);
        ASSERT_FALSE(item.IsFlying());
        const glm::vec3 landed = object.transform().position();
        EXPECT_NEAR(landed.x, 6.0f, 0.2f);
        // Frame 80 is within the 30 frames of lingering and frame 120 is past them, so the object
        // is checked once on either side of its end.
        Step(10);
        ASSERT_TRUE(ref) << "linger " << linger;
        EXPECT_EQ(object.transform().position(), landed);
        Step(40);
        EXPECT_EQ(static_cast<bool>(ref), linger == 0.0f) << "linger " << linger;
        if (ref) {
            // The staying object is removed by the test itself.
            Object::DestroyImmediate(object);
        }
    }
}

// The ground's top is at height 0, and the sphere of radius 0.5 starts at 2, so contact comes
// after falling 1.5 units, about 15 frames. The five second linger time is far longer than the
// loop's 30 frames, so the object can't be gone by then for that reason.
TEST_F(ThrowItemTest, TouchingTheStageFloorDestroysItAtOnce) {
    MakeBox("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, "Floor")
        .gameObject()
        .SetTag("Stage_Floor");
    GameObject& object = GameObject::Create("Throw");
    object.transform().SetPosition({0.0f, 2.0f, 0.0f});
    auto& trigger = object.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.5f;
    // A trigger meets static colliders only when its object has a body.
    object.AddComponent<Rigidbody>().isKinematic = true;
    ThrowItem& item = object.AddComponent<ThrowItem>();
    item.speed = 6.0f;
    item.selfDestroyTime = 5.0f;
    item.Throw(0, {0.0f, -1.0f, 0.0f}, 10.0f);
    ObjectRef<GameObject> ref(&object);
    // Down 0.1 a frame: the sphere reaches the ground well before its centre.
    for (int frame = 0; frame < 30 && ref; ++frame) {
        // Read before the step, while the loop's test of ref still vouches for the item; the step
        // may destroy it.
        ASSERT_TRUE(item.IsFlying());
        Step(1);
    }
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace gemfall::test
