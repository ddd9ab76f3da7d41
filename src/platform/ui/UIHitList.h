#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;
class Graphic;
struct UIRect;

// The graphics that pointers can hit, in drawing order, as the last layout
// placed them: pointers and key navigation both ask it what lies under a point.
class UIHitList {
public:
    // Starts a layout in a window of this size in pixels. Keeps the
    // capacity, so a steady interface allocates nothing.
    void Clear(glm::vec2 windowSize) {
        targets_.clear();
        windowSize_ = windowSize;
    }
    // `clip` (window pixels: min x, min y, max x, max y) limits the hit when
    // `clipped`.
    void Add(Graphic& graphic, const UIRect& screen, bool clipped, glm::vec4 clip);

    // The object of the top-most graphic under the point that still takes
    // pointers, or null.
    GameObject* HitTest(glm::vec2 point) const;
    // Whether a pointer could be there: inside the window of the layout.
    bool IsOnScreen(glm::vec2 point) const {
        return point.x >= 0.0f && point.y >= 0.0f && point.x <= windowSize_.x &&
               point.y <= windowSize_.y;
    }

    int size() const { return static_cast<int>(targets_.size()); }
    // The graphic at a place in drawing order; null once destroyed.
    Graphic* GraphicAt(int index) const;

private:
    struct Target {
        ObjectRef<Graphic> graphic;
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec4 clip{0.0f};
        bool clipped = false;
    };

    std::vector<Target> targets_;
    glm::vec2 windowSize_{0.0f};
};

}  // namespace gemfall
