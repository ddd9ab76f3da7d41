/*
 * Checks the weapon templates that the fighter builder attaches to its models, then throws four
 * kinds of weapon in a rendered scene. The first test builds every model and follows the
 * references from its attributes to the weapon and from the weapon to its parts. The second takes
 * copies from the object pool, throws them, runs some frames and saves a picture, so it needs a
 * real renderer, and the pool has to exist before the first weapon is asked for.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "EngineFixture.h"
#include "content/FighterBuilder.h"
#include "content/WeaponBuilder.h"
#include "core/SceneObjectPool.h"
#include "fighter/PlayCharacter.h"
#include "fighter/PlayCharacterAttribute.h"
#include "fighter/WeaponAbility.h"
#include "fighter/WeaponDamage.h"
#include "fighter/WeaponEffectIce.h"
#include "fighter/WeaponSound.h"
#include "fighter/WeaponThrow.h"
#include "match/Effect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/window/WindowedFixture.h"

namespace gemfall::test {
namespace {

class WeaponBuilderTest : public EngineTest {};

// Every model throws a weapon whose range is its reach; the fighters share
// the four flights two by two and aim with the guide, and each weapon is a
// whole template: a trigger that meets walls, its relay, sounds, a break
// effect, and a hidden landing part for the lobs.
TEST_F(WeaponBuilderTest, EveryModelThrowsAWholeWeaponOfItsReach) {
    FighterBuilder builder;
    std::map<WeaponThrowType, int> flights;
    // Holds weapon addresses, so models that throw the same template add only one entry.
    std::set<const GameObject*> iced;
    for (const int no : {1, 2, 3, 4, 5, 6, 7, 8, 101, 102, 103}) {
        SCOPED_TRACE(no);
        GameObject& parent = GameObject::Create("Parent");
        GameObject& model = builder.BuildModel(no, parent.transform());
        const auto* attribute = model.GetComponent<PlayCharacterAttribute>();
        ASSERT_NE(attribute, nullptr);
        const GameObject* weapon = attribute->WeaponProjectile.Get();
        ASSERT_NE(weapon, nullptr);
        // The template itself stays inactive; what flies is a copy of it.
        EXPECT_FALSE(weapon->activeSelf());
        const auto* flight = weapon->GetComponent<WeaponThrow>();
        ASSERT_NE(flight, nullptr);
        EXPECT_FLOAT_EQ(attribute->WeaponThrowDistance, flight->GetThrowDistance());
        // Numbers below 100 are the fighters; the monsters, from 101 up, must have no guide. Only
        // fighters are counted by flight type, eight of them over four types, which gives the two
        // of each expected below.
        EXPECT_EQ(attribute->WeaponBoundaryGuide.Get() != nullptr, no < 100);
        if (no < 100) {
            ++flights[flight->GetThrowType()];
        }

        const auto* sphere = weapon->GetComponent<SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->isTrigger);
        const auto* body = weapon->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        ASSERT_NE(flight->weaponDamage.Get(), nullptr);
        const auto* sound = weapon->GetComponent<WeaponSound>();
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->ActiveSND && sound->HitSND);
        const GameObject* breaks = flight->destroyEffect.Get();
        ASSERT_NE(breaks, nullptr);
        EXPECT_NE(breaks->GetComponent<Effect>(), nullptr);
        ASSERT_NE(flight->shadow.Get(), nullptr);
        ASSERT_NE(flight->child.Get(), nullptr);
        // For this type the child is the landing part, which has to stay hidden until the weapon
        // comes down.
        if (flight->GetThrowType() == WeaponThrowType::throw_rigidbody) {
            EXPECT_FALSE(flight->child->activeSelf());
        }
        if (flight->weaponEffect.Get() != nullptr) {
            // The cast gives null for any other kind of effect, so ice is the only one accepted.
            EXPECT_NE(dynamic_cast<const WeaponEffectIce*>(flight->weaponEffect.Get()), nullptr);
            iced.insert(weapon);
        }
    }
    for (const WeaponThrowType type :
         {WeaponThrowType::throw_forward, WeaponThrowType::throw_rigidbody,
          WeaponThrowType::lay_bottom, WeaponThrowType::throw_forward_return}) {
        // A type that was not seen is added with a count of 0 by the lookup, so it fails the check
        // instead of going unnoticed.
        EXPECT_EQ(flights[type], 2) << static_cast<int>(type);
    }
    EXPECT_EQ(iced.size(), 1u);
}

class WeaponLookTest : public WindowedTest {};

// The weapons in flight over a floor, seen from above and behind the
// thrower: every one of them draws, with its trail, shadow and the guide.
TEST_F(WeaponLookTest, WeaponsInFlightDraw) {
    FighterBuilder builder;
    GameObject::Create("Pool").AddComponent<SceneObjectPool>();
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    // From 6 up and pitched down by 40 degrees, the middle of the view meets the floor about 7.2
    // ahead, near z = 1.2, between the weapons at z = 0 and the guide at z = 4.
    cameraObject.transform().SetPosition({0.0f, 6.0f, -6.0f});
    cameraObject.transform().SetEulerAngles({40.0f, 0.0f, 0.0f});
    cameraObject.AddComponent<Camera>().clearColor = {0.55f, 0.7f, 0.85f, 1.0f};
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    sun.AddComponent<Light>();
    auto ground = std::make_shared<Material>();
    ground->color = {0.45f, 0.62f, 0.4f, 1.0f};
    GameObject& floor = GameObject::Create("Floor");
    floor.AddComponent<MeshRenderer>(MeshBuilder::Plane({30.0f, 30.0f}), ground);

    WeaponBuilder& weapons = builder.GetWeapons();
    const WeaponBuilder::Kind kinds[] = {WeaponBuilder::Kind::Knife, WeaponBuilder::Kind::Bomb,
                                         WeaponBuilder::Kind::Blade,
                                         WeaponBuilder::Kind::Boomerang};
    // Steps of 2 put the four weapons at x = -3, -1, 1 and 3.
    float x = -3.0f;
    for (const WeaponBuilder::Kind kind : kinds) {
        GameObject& weapon = SceneObjectPool::instance()->GetItem(weapons.Template(kind));
        // Detached from whatever parent the pool gave it, so the scale and position set next are
        // those of the world.
        weapon.transform().SetParent(nullptr, false);
        weapon.transform().SetLocalScale(glm::vec3(2.0f));
        weapon.transform().SetPosition({x, 1.2f, 0.0f});
        auto* flight = weapon.GetComponent<WeaponThrow>();
        // A lob is given a spot on the ground straight ahead of it, so one at x = -1 aims at (-1,
        // 0, 6); the others get the same vector wherever they start.
        const glm::vec3 aim = flight->GetThrowType() == WeaponThrowType::throw_rigidbody
                                  ? glm::vec3(x, 0.0f, 6.0f)
                                  : glm::vec3(0.0f, 0.0f, 8.0f);
        flight->Throw(nullptr, 1, aim, std::make_shared<WeaponAbility>(), 10.0f);
        x += 2.0f;
    }
    GameObject& guide = Object::Instantiate(weapons.GuideTemplate());
    guide.transform().SetPosition({0.0f, 0.1f, 4.0f});
    guide.SetActive(true);

    // Twelve frames let the weapons move off and their trails grow before the picture is taken.
    for (int i = 0; i < 12; ++i) {
        engine().RunFrame();
    }
    const std::filesystem::path file = folder() / "weapons.png";
    ASSERT_TRUE(renderer_->SaveScreenshot(file));
    // The floor, four weapons and the guide make six if each is one draw, so eight asks for
    // further parts as well.
    EXPECT_GE(renderer_->lastFrameStats().drawCalls, 8);
}

}  // namespace
}  // namespace gemfall::test
