/*
 * Adds a growing angle and a sine offset to the pose stored in Start, so the transform is written
 * from a fixed base and gathers no rounding drift.
 */
#include "ui/lobby/UITurntable.h"

#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace gemfall {

void UITurntable::Start() {
    startAngles_ = transform().localEulerAngles();
    startPosition_ = transform().localPosition();
}

void UITurntable::Update() {
    const float dt = Time::deltaTime();
    // Wrapped so the float stays small and precise; fmod keeps the sign, so negative speeds work
    // too.
    turned_ = std::fmod(turned_ + degreesPerSecond * dt, 360.0f);
    transform().SetLocalEulerAngles(startAngles_ + glm::vec3(0.0f, turned_, 0.0f));
    if (floatHeight != 0.0f && floatPeriod > 0.0f) {
        floated_ = std::fmod(floated_ + dt, floatPeriod);
        const float phase = 2.0f * std::numbers::pi_v<float> * floated_ / floatPeriod;
        transform().SetLocalPosition(startPosition_ +
                                     glm::vec3(0.0f, floatHeight * std::sin(phase), 0.0f));
    }
}

}  // namespace gemfall
