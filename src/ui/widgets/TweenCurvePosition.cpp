/*
 * Reads and writes a node's position; changing isLocal between Play and Rollback would put an
 * origin from one space into the other.
 */
#include "ui/widgets/TweenCurvePosition.h"

#include "platform/core/Transform.h"

namespace gemfall {

glm::vec3 TweenCurvePosition::Read(GameObject& node) const {
    return isLocal ? node.transform().localPosition() : node.transform().position();
}

void TweenCurvePosition::Write(GameObject& node, const glm::vec3& at) const {
    if (isLocal) {
        node.transform().SetLocalPosition(at);
    } else {
        node.transform().SetPosition(at);
    }
}

}  // namespace gemfall
