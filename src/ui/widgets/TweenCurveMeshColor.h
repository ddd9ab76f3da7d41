#pragma once

#include "ui/widgets/TweenCurveColor.h"

namespace gemfall {

class MeshRenderer;

// Blends the colour of a mesh's material: From × (1 − f) + To × f, not
// clamped. Every renderer sharing the material changes with it, so a builder
// gives a tweened mesh a material of its own.
class TweenCurveMeshColor final : public TweenCurveColor<MeshRenderer> {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurveMeshColor>(*this);
    }

protected:
    glm::vec4* ColourOf(MeshRenderer& painted) const override;
};

}  // namespace gemfall
