#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/window/Screen.h"

namespace gemfall {

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* camera : list_.items()) {
        if (camera->gameObject().CompareTag("MainCamera")) {
            return camera;
        }
        if (first == nullptr && camera->targetTexture == nullptr) {
            first = camera;
        }
    }
    return first;
}

const std::vector<Camera*>& Camera::allCameras() {
    return list_.items();
}

// The engine disables a component before freeing it; this covers one freed
// without that, so that the list never keeps a dangling entry.
Camera::~Camera() {
    list_.Remove(slot_);
}

void Camera::OnEnable() {
    list_.Add(*this, slot_);
}

void Camera::OnDisable() {
    list_.Remove(slot_);
}

float Camera::aspect() const {
    if (targetTexture != nullptr) {
        return static_cast<float>(targetTexture->width()) /
               static_cast<float>(targetTexture->height());
    }
    const int height = Screen::height();
    return height > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(height) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Rotation and position only: a camera's scale does not zoom.
    glm::mat4 cameraToWorld = glm::mat4_cast(t.rotation());
    cameraToWorld[3] = glm::vec4(t.position(), 1.0f);
    // Our world is left-handed (+z forward); GL looks down -z, so the view
    // flips z and everything above the renderer stays in our axes.
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float halfHeight = orthographicSize;
        const float halfWidth = halfHeight * aspect();
        return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane,
                          farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // Behind the camera, w is negative and the division mirrors the point, as
    // a projection does; z still tells which side it is on.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    return {viewport.x * static_cast<float>(Screen::width()),
            viewport.y * static_cast<float>(Screen::height()), viewport.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    glm::vec3 local;
    if (orthographic) {
        local = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, viewport.z};
    } else {
        const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
        local = {ndc.x * halfHeight * aspect() * viewport.z, ndc.y * halfHeight * viewport.z,
                 viewport.z};
    }
    return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    return ViewportToWorldPoint(
        {width > 0 ? screen.x / width : 0.0f, height > 0 ? screen.y / height : 0.0f, screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, nearClipPlane});
    if (orthographic) {
        return {nearPoint, transform().forward()};
    }
    const glm::vec3 farPoint = ViewportToWorldPoint({viewport, nearClipPlane + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    return ViewportPointToRay(
        {width > 0 ? screen.x / width : 0.0f, height > 0 ? screen.y / height : 0.0f});
}

}  // namespace gemfall
