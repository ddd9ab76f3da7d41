#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/RenderList.h"

namespace gemfall {

// A ribbon left behind a moving object: points are dropped as it moves (in
// LateUpdate, after the frame's moves) and fade out after `time` seconds. The
// points live in a fixed ring; when it is full the oldest go first.
class TrailRenderer final : public Component {
public:
    struct Point {
        glm::vec3 position{0.0f};
        // Scaled game time the point was dropped.
        double time = 0.0;
    };

    // Seconds a point stays.
    float time = 0.5f;
    // Width at the object (newest) and at the tail (oldest), in world units.
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    // The object moves this far before a new point is dropped.
    float minVertexDistance = 0.1f;
    // False stops dropping points; the ribbon then fades out.
    bool emitting = true;

    TrailRenderer();
    ~TrailRenderer() override;
    std::unique_ptr<Component> Clone() const override;

    int capacity() const { return static_cast<int>(ring_.size()); }
    // Set-up only: clears the trail.
    void SetCapacity(int points);
    // Removes every point (after a teleport, so no ribbon spans the jump).
    void Clear();
    int pointCount() const { return count_; }
    // 0 is the oldest point.
    const Point& GetPoint(int index) const;

    static const std::vector<TrailRenderer*>& enabledRenderers() { return list_.items(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    static constexpr int kDefaultCapacity = 64;

    static inline RenderList<TrailRenderer> list_;
    RenderListSlot slot_;
    std::vector<Point> ring_;
    // Index of the oldest point, and how many there are.
    int first_ = 0;
    int count_ = 0;
};

}  // namespace gemfall
