// The libFuzzer entry of one target, picked by GEMFALL_FUZZ_TARGET (its name
// among fuzz::Targets()). Built only with -DGEMFALL_FUZZ=ON; run through
// scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTargets.h"
#include "platform/core/Log.h"

namespace {

gemfall::fuzz::Target target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    for (const gemfall::fuzz::NamedTarget& named : gemfall::fuzz::Targets()) {
        if (named.name == GEMFALL_FUZZ_TARGET) {
            target = named.run;
        }
    }
    if (target == nullptr) {
        std::fprintf(stderr, "no fuzz target named %s\n", GEMFALL_FUZZ_TARGET);
        std::exit(2);
    }
    // Refused inputs are the fuzzer's daily bread: their warnings would only
    // slow it down.
    gemfall::Log::SetConsoleLevel(gemfall::Log::Level::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    target(data, size);
    return 0;
}
