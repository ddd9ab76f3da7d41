/*
 * Holds no state: a step ignores its time and changes nothing.
 */
#include "platform/PhysicsWorld.h"

namespace gemfall {

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float /*deltaTime*/) {}

}  // namespace gemfall
