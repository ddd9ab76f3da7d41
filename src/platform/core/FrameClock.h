#pragma once

namespace gemfall {

// Where the frame loop gets the length of each frame from.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Real seconds the frame that is about to run stands for. A windowed clock
    // may wait here to hold the frame rate.
    virtual double NextFrameDelta() = 0;
    // The frame rate the game asks for (0: as fast as the display allows);
    // a clock that paces frames holds to the lower of it and its own limit.
    virtual void SetTargetFrameRate(int framesPerSecond) { (void)framesPerSecond; }
};

}  // namespace gemfall
