#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gemfall {

// Where a moving shape first touches a still one, solved in closed form for
// the shapes the game sweeps most: rays, spheres and upright capsules
// against boxes, spheres and capsules. A sphere-swept segment moving along
// `motion` meets a shape where its centre point meets the Minkowski sum of the
// two, so every case is a ray against a box, a rounded box or a capsule.
// Much cheaper than an iterative convex cast, and exact.
class ShapeCast {
public:
    struct Hit {
        // Share of the motion travelled before the touch, in [0, 1]; 0 when
        // the shapes already overlap at the start.
        float fraction = 1.0f;
        // Unit normal on the still shape at the touch, facing the mover.
        glm::vec3 normal{0.0f};
        // The touch, on the still shape's surface.
        glm::vec3 point{0.0f};
    };

    // The mover: a segment of half length `halfSegment` along y (0 for a
    // sphere or a ray), swept by a sphere of `radius` (0 for a ray),
    // centred at `origin`, moving by `motion`.
    struct Mover {
        glm::vec3 origin{0.0f};
        glm::vec3 motion{0.0f};
        float radius = 0.0f;
        float halfSegment = 0.0f;
    };

    // A box of `halfExtents` along the axes of `rotation`. With a segment the
    // box must stand upright (turned about y only); false when it does not
    // fit that or when the mover misses it.
    static bool AgainstBox(const Mover& mover, const glm::vec3& center, const glm::quat& rotation,
                           const glm::vec3& halfExtents, Hit& hit);
    // A capsule: segment of half length `halfSegment` along unit `axis`
    // (0 for a sphere), swept by `radius`. With a segment in the mover the
    // capsule must be upright too.
    static bool AgainstCapsule(const Mover& mover, const glm::vec3& center, const glm::vec3& axis,
                               float halfSegment, float radius, Hit& hit);

    // True when `rotation` keeps y pointing up.
    static bool KeepsUp(const glm::quat& rotation);
};

}  // namespace gemfall
