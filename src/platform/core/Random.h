#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/RandomStream.h"

namespace gemfall {

// The game's random generator (PCG32). Seeded once at start-up, from --seed
// when given, so that a headless run is repeatable; the same seed gives the
// same draws on every platform.
class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t seed();

    // Integer in [min, max): the upper bound is excluded; min when max <= min.
    static int Range(int min, int max) { return game_.Range(min, max); }
    // Float in [min, max]: both bounds can come out.
    static float Range(float min, float max) { return game_.Range(min, max); }
    // Float in [0, 1], both included.
    static float value() { return game_.value(); }
    // Uniform point inside the unit sphere / circle.
    static glm::vec3 insideUnitSphere() { return game_.insideUnitSphere(); }
    static glm::vec2 insideUnitCircle() { return game_.insideUnitCircle(); }

    static std::uint32_t NextUInt() { return game_.NextUInt(); }

    // Draws for what is only seen (particles, a camera's shake): a stream of
    // their own, seeded with the game's, so that the look of an effect never
    // changes how a match plays.
    static RandomStream& Looks() { return looks_; }

private:
    static inline RandomStream game_;
    static inline RandomStream looks_;
    static inline std::uint64_t seed_ = 0;
};

}  // namespace gemfall
