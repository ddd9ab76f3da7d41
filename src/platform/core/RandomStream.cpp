/*
 * Turns one 64-bit state into integers, floats and points. Every draw goes through NextUInt, which
 * advances the state, so a result depends on the seed and on how many draws came before; the
 * rejection loops may take several.
 */
#include "platform/core/RandomStream.h"

#include <glm/geometric.hpp>

namespace gemfall {

namespace {
// PCG32's stream constant; any odd number would do.
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
}  // namespace

// The second step runs the seed through the multiplier before the first number is handed out.
void RandomStream::Seed(std::uint64_t seed) {
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

std::uint32_t RandomStream::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined for this type, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomStream::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Lemire's multiply-and-reject: unbiased for every span.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // The high half is the result's offset: for Range(1, 7), a draw of 3000000000 times 6 has high
    // half 4 and returns 5.
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        // This is 2^32 modulo span, 4 for a span of 6, so low halves 0 to 3 are redrawn.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(product >> 32));
}

float RandomStream::value() {
    // Dividing by 2^32 - 1 lets both 0 and 1 come out.
    return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0);
}

float RandomStream::Range(float min, float max) {
    const float t = value();
    // Returning max itself avoids a rounding error at the upper end.
    return t >= 1.0f ? max : min + (max - min) * t;
}

glm::vec3 RandomStream::insideUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

glm::vec2 RandomStream::insideUnitCircle() {
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

}  // namespace gemfall
