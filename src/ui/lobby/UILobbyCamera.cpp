/*
 * Each frame, after the updates, sets the sibling camera's vertical field of view so that a fixed
 * width stays in view.
 */
#include "ui/lobby/UILobbyCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace gemfall {

void UILobbyCamera::LateUpdate() {
    Camera* view = gameObject().GetComponent<Camera>();
    if (view == nullptr || focusDistance <= 0.0f) {
        return;
    }
    const float aspect = std::max(view->aspect(), 0.01f);
    const float halfWidth = std::atan(keepWidth * 0.5f / focusDistance);
    // With the default sizes, an aspect of 0.5 needs about 73.7 degrees; at 16:9 about 23.8 would
    // do, so 30 stays.
    const float needed = glm::degrees(2.0f * std::atan(std::tan(halfWidth) / aspect));
    view->fieldOfView = std::max(fieldOfView, needed);
}

}  // namespace gemfall
