#pragma once

#include "platform/core/FrameClock.h"
#include "platform/core/Time.h"

namespace gemfall {

// Headless clock: every frame is exactly one fixed step, so a run is the same
// for the same seed on any machine at any speed.
class FixedStepClock final : public FrameClock {
public:
    explicit FixedStepClock(double step = Time::kFixedStep) : step_(step) {}
    double NextFrameDelta() override { return step_; }

private:
    double step_;
};

}  // namespace gemfall
