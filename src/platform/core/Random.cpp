#include "platform/core/Random.h"

namespace gemfall {

namespace {
// The looks' stream starts elsewhere in the sequence than the game's.
constexpr std::uint64_t kLooksSeedMix = 0x9e3779b97f4a7c15ULL;
}  // namespace

void Random::InitState(std::uint64_t seed) {
    seed_ = seed;
    game_.Seed(seed);
    looks_.Seed(seed ^ kLooksSeedMix);
}

std::uint64_t Random::seed() {
    return seed_;
}

}  // namespace gemfall
