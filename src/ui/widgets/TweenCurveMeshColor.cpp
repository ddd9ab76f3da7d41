/*
 * Gives the colour blend the material's own colour to write, or null without a material.
 */
#include "ui/widgets/TweenCurveMeshColor.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace gemfall {

glm::vec4* TweenCurveMeshColor::ColourOf(MeshRenderer& painted) const {
    return painted.material() ? &painted.material()->color : nullptr;
}

}  // namespace gemfall
