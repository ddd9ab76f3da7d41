#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

class GameObject;

// A simple flying object: it moves in a straight line while its visible
// child is above the ground, then lingers for a while or stays.
class ThrowItem final : public Component {
public:
    // Units a second along the throw.
    float speed = 10.0f;
    // Seconds to linger after landing before it is destroyed; 0 stays.
    float selfDestroyTime = 0.0f;
    // The visible child; the item flies while its world height is above 0.
    ObjectRef<GameObject> child;
    float damage = 0.0f;
    // The thrower.
    int playerIndex = -1;
    // Unit heading of the flight.
    glm::vec3 throwDir{0.0f, 0.0f, 1.0f};
    RoutineHandle destroyCo;
    // The item has landed and waits to be destroyed.
    bool destroyReserve = false;

    // Records thrower and damage and turns the item to fly along `dir`.
    void Throw(int thrower, const glm::vec3& dir, float throwDamage);
    int GetPlayerIndex() const { return playerIndex; }
    // The item still flies.
    bool IsFlying() const;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<ThrowItem>(*this); }

protected:
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCloned(const CloneMap& map) override;

private:
    Routine DestroyAfter(float seconds);
    void TouchObject(GameObject& other);
};

}  // namespace gemfall
