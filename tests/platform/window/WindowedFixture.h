/*
 * Builds a whole engine around a real window for each test and takes it down afterwards. SetUp
 * creates the window and renderer, keeps raw pointers to both and then moves their ownership
 * through the options into the engine, so those pointers are good only while the engine lives.
 * Tests step the engine themselves.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/FixedStepClock.h"
#include "platform/render/GLRenderer.h"
#include "platform/window/SdlWindow.h"

namespace gemfall::test {

// A real 320x240 window with the GL renderer, on the fixed step, under the
// test's display (Xvfb in CI); skipped where there is no display. Screenshots
// go to a folder of the test's own.
class WindowedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from here with no engine built, yet TearDown still runs, so it must
        // cope with a null engine.
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no DISPLAY: run under xvfb-run for the windowed tests";
        }
        // The process id keeps test processes running side by side out of each other's folders;
        // whatever an earlier process with the same id left is removed first.
        folder_ = std::filesystem::path(testing::TempDir()) /
                  ("gemfall-windowed-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        SdlWindowOptions windowOptions;
        windowOptions.size = {320, 240};
        windowOptions.screenshots = folder_ / "screenshots";
        auto window = SdlWindow::Create(windowOptions);
        ASSERT_TRUE(window) << "no window on this display";
        auto renderer = GLRenderer::Create();
        ASSERT_TRUE(renderer);
        window_ = window.get();
        renderer_ = renderer.get();
        EngineOptions options;
        options.seed = 7;
        options.clock = std::make_unique<FixedStepClock>();
        options.window = std::move(window);
        options.renderer = std::move(renderer);
        engine_ = std::make_unique<Engine>(std::move(options));
    }
    void TearDown() override {
        // The engine goes first, so its window is gone before the screenshot folder is deleted.
        engine_.reset();
        std::filesystem::remove_all(folder_);
    }

    Engine& engine() { return *engine_; }
    std::filesystem::path folder() const { return folder_; }

    std::unique_ptr<Engine> engine_;
    SdlWindow* window_ = nullptr;
    GLRenderer* renderer_ = nullptr;

private:
    std::filesystem::path folder_;
};

}  // namespace gemfall::test
