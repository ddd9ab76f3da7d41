#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace gemfall::test {
namespace {

using BulletMemoryTest = PhysicsTest;

// Pooled things leave the world and come back over and over in play: a gem
// laid again elsewhere, a thrown weapon's body taken and returned. Once the
// first round has made their blocks, Bullet's churn reaches the heap no more,
// and what comes back is in the world again where it was put.
TEST_F(BulletMemoryTest, CollidersComingAndGoingReuseTheirMemory) {
    MakeFloor();
    GameObject& gem = GameObject::Create("Gem");
    SphereCollider& gemShape = gem.AddComponent<SphereCollider>();
    gemShape.radius = 0.3f;
    gemShape.isTrigger = true;
    GameObject& weapon = GameObject::Create("Weapon");
    weapon.AddComponent<SphereCollider>().radius = 0.2f;
    Rigidbody& flight = weapon.AddComponent<Rigidbody>();
    flight.useGravity = false;

    std::size_t afterFirstRounds = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const glm::vec3 place{static_cast<float>(round % 7) * 3.0f, 0.3f,
                              static_cast<float>(round % 5) * 3.0f};
        gem.transform().SetPosition(place);
        gem.SetActive(true);
        weapon.transform().SetPosition(place + glm::vec3(0.0f, 2.0f, 0.0f));
        weapon.SetActive(true);
        flight.isKinematic = round % 2 == 0;
        Step(3);
        RaycastHit hit;
        Physics::SetQueriesHitTriggers(true);
        ASSERT_TRUE(Physics::Raycast(place + glm::vec3(0.0f, 1.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 0.9f,
                                     LayerMask::kAll, &hit));
        EXPECT_EQ(&hit.collider->gameObject(), &gem) << "the gem is back where it was laid";
        gem.SetActive(false);
        weapon.SetActive(false);
        Step(3);
        if (round == 4) {
            afterFirstRounds = BulletMemory::heapBlocks();
        }
    }
    EXPECT_EQ(BulletMemory::heapBlocks(), afterFirstRounds);
}

}  // namespace
}  // namespace gemfall::test
