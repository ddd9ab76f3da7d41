#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "core/TimeManager.h"
#include "platform/core/Time.h"

namespace gemfall::fighter {

// The game clock: scaled time, standing still while the game is paused.
inline double GameClock() {
    if (const TimeManager* clock = TimeManager::instance()) {
        return clock->GetScaledGameTime();
    }
    return Time::time();
}

inline glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

inline glm::vec3 NormalizedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0.0f);
}

}  // namespace gemfall::fighter
