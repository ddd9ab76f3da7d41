#pragma once

#include <glm/vec3.hpp>

namespace gemfall {

class Collider;
class GameObject;

// A contact that began, as one of the two objects sees it.
struct Collision {
    // The other object's collider and the other object.
    Collider& collider;
    GameObject& gameObject;
    // Where the two touched, in world space.
    glm::vec3 point{0.0f};
    // Unit normal of the contact, pointing from the other object towards the
    // receiver: a fighter landing on a floor gets (0, 1, 0).
    glm::vec3 normal{0.0f};
    // The other object's velocity minus the receiver's, at the contact.
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace gemfall
