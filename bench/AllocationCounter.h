#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

namespace gemfall::bench {

// Calls of the malloc family (malloc, calloc, realloc, memalign, aligned_alloc,
// posix_memalign, valloc, pvalloc; operator new through malloc) made by the
// process so far, on every thread.
std::uint64_t AllocationCount();

// While on, every allocation writes its call stack to stderr.
void TraceAllocations(bool on);

// Counts the allocations made while it lives, so a benchmark can report how
// many of them one iteration costs. With GEMFALL_TRACE_ALLOCATIONS set in the
// environment it also traces them until the report, to find where they come
// from (symbols need the program linked with -rdynamic, or addr2line).
class AllocationProbe {
public:
    AllocationProbe() : start_(AllocationCount()) {
        if (std::getenv("GEMFALL_TRACE_ALLOCATIONS") != nullptr) {
            TraceAllocations(true);
        }
    }

    // Sets "allocs_per_iter"; call once, after the timed loop.
    void Report(benchmark::State& state) const {
        TraceAllocations(false);
        state.counters["allocs_per_iter"] = benchmark::Counter(
            static_cast<double>(AllocationCount() - start_), benchmark::Counter::kAvgIterations);
    }

private:
    std::uint64_t start_;
};

}  // namespace gemfall::bench
