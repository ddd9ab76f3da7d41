#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace gemfall::bench {

// Heap allocations (every form of operator new) made by the process so far.
std::uint64_t AllocationCount();

// Counts the allocations made while it lives, so a benchmark can report how
// many of them one iteration costs.
class AllocationProbe {
public:
    AllocationProbe() : start_(AllocationCount()) {}

    // Sets "allocs_per_iter"; call once, after the timed loop.
    void Report(benchmark::State& state) const {
        state.counters["allocs_per_iter"] = benchmark::Counter(
            static_cast<double>(AllocationCount() - start_), benchmark::Counter::kAvgIterations);
    }

private:
    std::uint64_t start_;
};

}  // namespace gemfall::bench
