#pragma once

#include <glm/vec3.hpp>

#include "ui/widgets/TweenCurveValue.h"

namespace gemfall {

// Scales a node from From to To; the factor is clamped to the ends.
class TweenCurveScale final : public TweenCurveValue<GameObject, glm::vec3> {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurveScale>(*this);
    }

protected:
    glm::vec3 Read(GameObject& node) const override;
    void Write(GameObject& node, const glm::vec3& scale) const override;
};

}  // namespace gemfall
