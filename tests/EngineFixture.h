#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace gemfall::test {

// Frames of the fixed step in a second of game time.
constexpr int kSecond = 60;

// A headless engine on the fixed 1/60 s step with a fixed seed, made afresh for
// every test.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine_(MakeOptions()) {}
    // For fixtures that bring a window of their own (scripted input).
    explicit EngineTest(EngineOptions options) : engine_(std::move(options)) {}

    static EngineOptions MakeOptions() {
        EngineOptions options;
        options.seed = 12345;
        return options;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine_.RunFrame();
        }
    }

    Engine& engine() { return engine_; }

    // Hooks and routines write here; it outlives the engine, whose shutdown
    // still calls OnDisable and OnDestroy.
    std::vector<std::string> journal;

private:
    Engine engine_;
};

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        previous_ = Log::SetObserver(
            [this](Log::Level, std::string_view text) { lines_.emplace_back(text); });
    }
    ~LogCapture() { Log::SetObserver(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view part) const {
        for (const auto& line : lines_) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::string> lines_;
    Log::Observer previous_;
};

}  // namespace gemfall::test
