#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace gemfall {

// One stream of PCG32 draws; the same seed gives the same draws on every
// platform.
class RandomStream {
public:
    void Seed(std::uint64_t seed);

    // Integer in [min, max): the upper bound is excluded; min when max <= min.
    int Range(int min, int max);
    // Float in [min, max]: both bounds can come out.
    float Range(float min, float max);
    // Float in [0, 1], both included.
    float value();
    // Uniform point inside the unit sphere / circle.
    glm::vec3 insideUnitSphere();
    glm::vec2 insideUnitCircle();

    std::uint32_t NextUInt();

private:
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace gemfall
