#pragma once

#include "ui/widgets/TweenCurveColor.h"

namespace gemfall {

class Image;

// Blends an interface image's colour: From × (1 − f) + To × f, not clamped.
class TweenCurveUIColor final : public TweenCurveColor<Image> {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurveUIColor>(*this);
    }

protected:
    glm::vec4* ColourOf(Image& painted) const override;
};

}  // namespace gemfall
