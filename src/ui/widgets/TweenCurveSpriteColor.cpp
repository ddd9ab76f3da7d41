/*
 * Lets the colour blend write straight into the sprite's colour field.
 */
#include "ui/widgets/TweenCurveSpriteColor.h"

#include "platform/render/SpriteRenderer.h"

namespace gemfall {

glm::vec4* TweenCurveSpriteColor::ColourOf(SpriteRenderer& painted) const {
    return &painted.color;
}

}  // namespace gemfall
