/*
 * Holds the engine's frame times: BeginFrame advances them together, and the static accessors read
 * them from the current engine.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace gemfall {

Time& Time::Current() {
    return Engine::Current().time();
}

float Time::deltaTime() {
    return Current().deltaTime_;
}
float Time::unscaledDeltaTime() {
    return Current().unscaledDeltaTime_;
}
float Time::timeScale() {
    return Current().timeScale_;
}
void Time::SetTimeScale(float scale) {
    // deltaTime keeps this frame's value; the new scale counts from the next BeginFrame.
    Current().timeScale_ = std::max(scale, 0.0f);
}
double Time::time() {
    return Current().time_;
}
double Time::unscaledTime() {
    return Current().unscaledTime_;
}
double Time::realtimeSinceStartup() {
    return Current().realtime_;
}
std::int64_t Time::frameCount() {
    return Current().frameCount_;
}

void Time::BeginFrame(double realDelta) {
    // Added before the cap: a 2 s stall adds 2 here, but 1/3 to unscaledTime_.
    realtime_ += realDelta;
    unscaledDeltaTime_ = std::min(static_cast<float>(realDelta), kMaximumDelta);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    ++frameCount_;
}

}  // namespace gemfall
