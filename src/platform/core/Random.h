#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace gemfall {

// The game's one random generator (PCG32). Seeded once at start-up, from
// --seed when given, so that a headless run is repeatable; the same seed gives
// the same draws on every platform.
class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t seed();

    // Integer in [min, max): the upper bound is excluded; min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max]: both bounds can come out.
    static float Range(float min, float max);
    // Float in [0, 1], both included.
    static float value();
    // Uniform point inside the unit sphere / circle.
    static glm::vec3 insideUnitSphere();
    static glm::vec2 insideUnitCircle();

    static std::uint32_t NextUInt();

private:
    static inline std::uint64_t state_ = 0x853c49e6748fea9bULL;
    static inline std::uint64_t seed_ = 0;
};

}  // namespace gemfall
