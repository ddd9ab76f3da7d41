#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchScene.h"
#include "platform/core/Engine.h"
#include "platform/core/FixedStepClock.h"
#include "platform/render/GLRenderer.h"
#include "platform/window/SdlWindow.h"

namespace gemfall::bench {

using Clock = std::chrono::steady_clock;

// The windowed engine at 1280x720 on the fixed step (no frame limiter, so a
// frame costs what it costs). Null, with the reason given to the benchmark,
// when there is no display.
inline std::unique_ptr<Engine> MakeWindowedEngine(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -s '-screen 0 1280x720x24'");
        return nullptr;
    }
    SdlWindowOptions windowOptions;
    windowOptions.size = {1280, 720};
    auto window = SdlWindow::Create(windowOptions);
    auto renderer = window ? GLRenderer::Create() : nullptr;
    if (!renderer) {
        state.SkipWithError("no window or GL context on this display");
        return nullptr;
    }
    EngineOptions options = HeadlessOptions();
    options.clock = std::make_unique<FixedStepClock>();
    options.window = std::move(window);
    options.renderer = std::move(renderer);
    return std::make_unique<Engine>(std::move(options));
}

inline double Median(std::vector<double>& values) {
    if (values.empty()) {
        return 0.0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace gemfall::bench
