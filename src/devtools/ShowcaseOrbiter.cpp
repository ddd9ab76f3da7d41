/*
 * Computes the prop's place and turn afresh from the clock on each update, so no error builds up
 * between frames.
 */
#include "devtools/ShowcaseOrbiter.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace gemfall {

void ShowcaseOrbiter::Update() {
    const auto t = static_cast<float>(Time::time());
    // With phase 90 and orbitSpeed 90, after one second the angle is 180 degrees.
    const float angle = glm::radians(phase + orbitSpeed * t);
    const glm::vec3 offset{std::sin(angle) * radius, std::sin(t * 2.5f + phase) * bob,
                           std::cos(angle) * radius};
    transform().SetPosition(center + offset);
    transform().SetEulerAngles({0.0f, std::fmod(spinSpeed * t + phase, 360.0f), 0.0f});
}

}  // namespace gemfall
