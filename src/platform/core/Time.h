#pragma once

#include <cstdint>

namespace gemfall {

// Frame times of the running engine. Read through the static accessors; the
// engine advances them once at the start of every frame.
class Time {
public:
    // Step of the headless clock, and the frame the windowed limiter aims for.
    static constexpr float kFixedStep = 1.0f / 60.0f;
    // A frame never counts for more than this, so a stall (a debugger, a slow
    // disk) does not throw the game forward.
    static constexpr float kMaximumDelta = 1.0f / 3.0f;

    // Scaled seconds of this frame (unscaled times the time scale).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    // 0 freezes scaled time; negative values are taken as 0.
    static void SetTimeScale(float scale);
    // Scaled and unscaled seconds since the first frame, at this frame's start.
    static double time();
    static double unscaledTime();
    // Real seconds since the engine started (the headless clock's steps there).
    static double realtimeSinceStartup();
    // Number of the frame being run; 1 for the first frame, 0 before it.
    static std::int64_t frameCount();

    // Engine side: advance to the next frame by `realDelta` real seconds.
    void BeginFrame(double realDelta);

private:
    static Time& Current();

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    std::int64_t frameCount_ = 0;
};

}  // namespace gemfall
