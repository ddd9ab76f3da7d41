#pragma once

#include <glm/vec3.hpp>

namespace gemfall {

class Collider;
class GameObject;

// The closest hit of a ray or sphere cast.
struct RaycastHit {
    glm::vec3 point{0.0f};
    // Unit surface normal at the hit, facing the caster.
    glm::vec3 normal{0.0f};
    // From the origin along the direction, up to the hit (for a sphere cast, to
    // the sphere's centre when it touches).
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
};

}  // namespace gemfall
