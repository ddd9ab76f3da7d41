#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "RankStore.h"

namespace gemfall::server {

// Made-up players for trials: keys of the real form, a country, a name
// such as "Trial 123" and a score from 0 to 100000.
class BoardSeeder {
public:
    explicit BoardSeeder(std::uint64_t seed) : random_(seed) {}

    std::vector<SeedEntry> Make(int count);

private:
    std::mt19937_64 random_;
    std::int64_t made_ = 0;
};

}  // namespace gemfall::server
