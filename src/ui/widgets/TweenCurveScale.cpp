/*
 * Supplies the node's local scale as the value the base class saves, blends and puts back.
 */
#include "ui/widgets/TweenCurveScale.h"

#include "platform/core/Transform.h"

namespace gemfall {

glm::vec3 TweenCurveScale::Read(GameObject& node) const {
    return node.transform().localScale();
}

void TweenCurveScale::Write(GameObject& node, const glm::vec3& scale) const {
    node.transform().SetLocalScale(scale);
}

}  // namespace gemfall
