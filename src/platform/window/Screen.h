#pragma once

namespace gemfall {

// Size of the window in pixels, the space of screen points (origin at the
// bottom left, y up). Headless runs keep the size of a default window.
class Screen {
public:
    static int width();
    static int height();
};

}  // namespace gemfall
