#pragma once

namespace gemfall {

// The collision world: colliders, character controllers, light rigid bodies,
// ray tests by layer, and contact delivery to components. Runs the same
// headless and windowed.
class PhysicsWorld {
public:
    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // Moves rigid bodies by `deltaTime` and delivers the contacts that began.
    void Step(float deltaTime);
};

}  // namespace gemfall
