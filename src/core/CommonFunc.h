#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace gemfall {

// Angle helpers for turning fighters and weapons, in degrees. The ground is
// the x-z plane; a heading of 0 looks along +z and grows towards +x.
class CommonFunc {
public:
    // Heading of the vector's horizontal part: atan2(x, z), in -180..180.
    static float GetDegree(const glm::vec3& direction);
    // Unit horizontal vector of a heading: (sin, 0, cos).
    static glm::vec3 GetVectorFromDegree(float degree);
    // Any angle folded into -180..180.
    static float GetDegreeAbs(float degree);
    // Angle of (first - second) in the screen's x-y plane, from +x towards +y.
    static float GetDegree(const glm::vec2& first, const glm::vec2& second);
};

}  // namespace gemfall
