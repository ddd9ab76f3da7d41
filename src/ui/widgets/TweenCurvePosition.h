#pragma once

#include <glm/vec3.hpp>

#include "ui/widgets/TweenCurveValue.h"

namespace gemfall {

// Moves a node in a straight line from From to To, in local or world space;
// the factor is clamped, so an overshooting curve stops at the ends.
class TweenCurvePosition final : public TweenCurveValue<GameObject, glm::vec3> {
public:
    // Local position rather than world position.
    bool isLocal = false;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurvePosition>(*this);
    }

protected:
    glm::vec3 Read(GameObject& node) const override;
    void Write(GameObject& node, const glm::vec3& at) const override;
};

}  // namespace gemfall
