/*
 * Converts between directions and angles in degrees with atan2, sine and cosine, and folds angles
 * into a half turn either way.
 */
#include "core/CommonFunc.h"

#include <cmath>
#include <glm/trigonometric.hpp>

namespace gemfall {

float CommonFunc::GetDegree(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

glm::vec3 CommonFunc::GetVectorFromDegree(float degree) {
    const float radians = glm::radians(degree);
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

float CommonFunc::GetDegreeAbs(float degree) {
    // fmod keeps the sign, so one correction is enough: 270 becomes -90, -190 becomes 170, and 180
    // stays.
    float folded = std::fmod(degree, 360.0f);
    if (folded > 180.0f) {
        folded -= 360.0f;
    } else if (folded < -180.0f) {
        folded += 360.0f;
    }
    return folded;
}

float CommonFunc::GetDegree(const glm::vec2& first, const glm::vec2& second) {
    const glm::vec2 d = first - second;
    return glm::degrees(std::atan2(d.y, d.x));
}

}  // namespace gemfall
