#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

// Keeps a showcase prop moving: circling a point (thrown weapons with their
// trails) or spinning and bobbing in place (gems).
class ShowcaseOrbiter final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ShowcaseOrbiter>(*this);
    }

    glm::vec3 center{0.0f};
    // 0 stays at the centre.
    float radius = 0.0f;
    // Degrees a second around the centre, and about the prop's own y axis.
    float orbitSpeed = 90.0f;
    float spinSpeed = 0.0f;
    // Height of the up-and-down bob, in metres.
    float bob = 0.0f;
    // Where on the circle it starts, in degrees.
    float phase = 0.0f;

protected:
    void Update() override;
};

}  // namespace gemfall
