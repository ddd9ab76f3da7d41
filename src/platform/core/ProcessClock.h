#pragma once

namespace gemfall {

// The age of this process as the kernel counts it.
class ProcessClock {
public:
    // Seconds since the kernel started this process (so loading the
    // program's libraries counts too); negative when that cannot be read.
    static double SecondsSinceStart();
};

}  // namespace gemfall
