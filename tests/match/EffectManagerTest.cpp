/*
 * Tests the pools of visual effects: how many copies they start with, how they grow, and when an
 * effect comes back. An effect is taken out with GetEffect, begins only at StartPlay, and returns
 * either through ReturnEffect or, when started with true, by itself once its particles are gone.
 * The pools are filled when the manager starts, so a frame is stepped after building it and before
 * the first GetEffect. A last test covers the Rotate component, which uses no pool.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "content/EffectBuilder.h"
#include "match/Effect.h"
#include "match/EffectManager.h"
#include "match/Rotate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace gemfall::test {
namespace {

using EffectType = EffectManager::EffectType;

// MakeManager steps one frame because the pools don't exist until the manager has started.
class EffectManagerTest : public EngineTest {
protected:
    // The game's own templates, started.
    EffectManager& MakeManager() {
        EffectManager& manager = *EffectBuilder::BuildEffectManager().GetComponent<EffectManager>();
        Step();
        return manager;
    }
};

TEST_F(EffectManagerTest, EveryTypeStartsWithTenCopiesAndPlaysParticles) {
    EffectManager& manager = MakeManager();
    // Walks the types by number from 0 to Poison; the pooled count is read before GetEffect takes
    // a copy out.
    for (int type = 0; type <= static_cast<int>(EffectType::Poison); ++type) {
        SCOPED_TRACE(type);
        const auto effectType = static_cast<EffectType>(type);
        EXPECT_EQ(manager.GetPooledCount(effectType), EffectManager::kInitialCopies);
        ASSERT_NE(manager.GetEffectObject(effectType), nullptr);
        Effect* effect = manager.GetEffect(effectType);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetEffectType(), effectType);
        EXPECT_TRUE(effect->gameObject().activeInHierarchy());
        effect->StartPlay(false);
        Step(10);
        const auto* system = effect->gameObject().GetComponentInChildren<ParticleSystem>();
        ASSERT_NE(system, nullptr);
        EXPECT_GT(system->particleCount(), 0);
    }
    EXPECT_EQ(manager.GetEffect(EffectType::None), nullptr) << "a type without a pool";
}

// Ten copies serve the first ten requests and the eleventh has to be made on the spot, leaving the
// pool at 0. That extra copy is kept, so 11 are held at the end, and a second return of the same
// effect doesn't count.
TEST_F(EffectManagerTest, ADryPoolGrowsByOneCopyThatThenStays) {
    EffectManager& manager = MakeManager();
    std::vector<Effect*> hits;
    for (int i = 0; i < 11; ++i) {
        hits.push_back(manager.GetEffect(EffectType::PlayerHit01));
        ASSERT_NE(hits.back(), nullptr);
    }
    EXPECT_EQ(manager.GetPooledCount(EffectType::PlayerHit01), 0);
    for (Effect* hit : hits) {
        manager.ReturnEffect(*hit);
        EXPECT_FALSE(hit->gameObject().activeSelf());
        // Going back also hangs the effect under the manager again, so it no longer depends on
        // whatever it was attached to.
        EXPECT_EQ(hit->transform().parent(), &manager.transform());
    }
    EXPECT_EQ(manager.GetPooledCount(EffectType::PlayerHit01), 11);
    manager.ReturnEffect(*hits.front());
    EXPECT_EQ(manager.GetPooledCount(EffectType::PlayerHit01), 11) << "returned twice";
}

// The effect is attached to a fighter while it plays, to show that it leaves it by itself. The cap
// of 120 frames ends the loop if it never comes back.
TEST_F(EffectManagerTest, AnEffectPlayedToEndComesBackOnceItsParticlesAreGone) {
    EffectManager& manager = MakeManager();
    GameObject& fighter = GameObject::Create("Fighter");
    Effect* hit = manager.GetEffect(EffectType::PlayerHit01);
    hit->transform().SetParent(&fighter.transform());
    hit->StartPlay(true);
    EXPECT_EQ(manager.GetPooledCount(EffectType::PlayerHit01), 9);

    int frames = 0;
    while (hit->gameObject().activeSelf() && frames < 120) {
        Step();
        ++frames;
    }
    // Emission lasts 0.12 s and sparks live up to 0.42 s more.
    EXPECT_GE(frames, 8);
    // 0.12 s + 0.42 s = 0.54 s is about 32 frames, so 36 leaves a few to spare; emission alone
    // takes just over 7, hence at least 8.
    EXPECT_LE(frames, 36);
    EXPECT_EQ(hit->transform().parent(), &manager.transform());
    EXPECT_EQ(manager.GetPooledCount(EffectType::PlayerHit01), 10);
}

// Two effects that must not come back alone: one asked to return but without any particles, the
// other with particles but started with false. Both wait 120 frames, far past the 0.1 s that the
// particles are emitted.
TEST_F(EffectManagerTest, EffectsNotToReturnThemselvesStayOut) {
    GameObject& object = GameObject::Create("EffectManager");
    EffectManager& manager = object.AddComponent<EffectManager>();
    GameObject& bare = GameObject::Create("Bare", &object.transform());
    bare.SetActive(false);
    bare.AddComponent<Effect>().SetEffectType(EffectType::PlayerHit02);
    // The inactive objects are templates; they have to be listed before the step below starts the
    // manager, which makes the copies.
    manager.EffectList.emplace_back(*bare.GetComponent<Effect>());
    GameObject& aura = GameObject::Create("Aura", &object.transform());
    aura.SetActive(false);
    aura.AddComponent<Effect>().SetEffectType(EffectType::Heal);
    auto& motes = GameObject::Create("Motes", &aura.transform()).AddComponent<ParticleSystem>();
    motes.playOnAwake = false;
    motes.loop = false;
    motes.duration = 0.1f;
    manager.EffectList.emplace_back(*aura.GetComponent<Effect>());
    Step();

    Effect* noParticles = manager.GetEffect(EffectType::PlayerHit02);
    noParticles->StartPlay(true);
    Effect* kept = manager.GetEffect(EffectType::Heal);
    kept->StartPlay(false);
    Step(120);
    EXPECT_TRUE(noParticles->gameObject().activeSelf());
    EXPECT_TRUE(kept->gameObject().activeSelf());
    manager.ReturnEffect(*kept);
    EXPECT_EQ(manager.GetPooledCount(EffectType::Heal), 10);
}

// Takes out all ten copies, so that the next one handed out must be one that has played. Copies
// leave in the order they came back, which makes it the first aura, the one whose particle system
// is being watched.
TEST_F(EffectManagerTest, AnAuraGivenBackMidPlayComesOutAgainWithoutItsOldParticles) {
    EffectManager& manager = MakeManager();
    std::vector<Effect*> auras;
    for (int i = 0; i < EffectManager::kInitialCopies; ++i) {
        auras.push_back(manager.GetEffect(EffectType::Poison));
        auras.back()->StartPlay(false);
    }
    Step(30);
    const auto* bubbles = auras.front()->gameObject().GetComponentInChildren<ParticleSystem>();
    ASSERT_GT(bubbles->particleCount(), 0);
    for (Effect* aura : auras) {
        manager.ReturnEffect(*aura);
    }
    // The first one given back is the first out again.
    Effect* again = manager.GetEffect(EffectType::Poison);
    ASSERT_EQ(again, auras.front());
    // Active for five frames without StartPlay: neither old particles nor new ones may appear.
    Step(5);
    EXPECT_EQ(bubbles->particleCount(), 0);
    EXPECT_FALSE(bubbles->isPlaying()) << "nothing plays before StartPlay";
}

TEST_F(EffectManagerTest, RotateSpinsAHundredDegreesASecondAboutTheVerticalAxis) {
    GameObject& gem = GameObject::Create("Gem");
    gem.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    gem.AddComponent<Rotate>();
    // 100 degrees a second is 100 / 60, about 1.67, a frame. The expected turn of 51.67 on top of
    // the starting 30 gives a yaw near 81.67.
    Step(31);
    // The first frame starts it; thirty frames of spin follow.
    EXPECT_NEAR(gem.transform().eulerAngles().y, 30.0f + 50.0f + 100.0f / 60.0f, 0.05f);
    EXPECT_NEAR(gem.transform().eulerAngles().x, 0.0f, 0.01f);
}

}  // namespace
}  // namespace gemfall::test
