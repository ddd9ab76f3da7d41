#pragma once

#include "ui/widgets/TweenCurveColor.h"

namespace gemfall {

class SpriteRenderer;

// Blends a sprite's colour: From × (1 − f) + To × f, not clamped, so a curve
// that overshoots overshoots the colour too.
class TweenCurveSpriteColor final : public TweenCurveColor<SpriteRenderer> {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurveSpriteColor>(*this);
    }

protected:
    glm::vec4* ColourOf(SpriteRenderer& painted) const override;
};

}  // namespace gemfall
