/*
 * Lets the colour blend write straight into the image's colour.
 */
#include "ui/widgets/TweenCurveUIColor.h"

#include "platform/ui/Image.h"

namespace gemfall {

glm::vec4* TweenCurveUIColor::ColourOf(Image& painted) const {
    return &painted.color;
}

}  // namespace gemfall
