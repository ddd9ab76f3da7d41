#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Ray.h"
#include "platform/render/RenderList.h"
#include "platform/render/Texture.h"

namespace gemfall {

// What a camera does to the picture before it draws.
enum class CameraClear : std::uint8_t {
    // Colour and depth: the first camera of a frame.
    Color,
    // Depth only: a camera drawn over another's picture.
    DepthOnly,
    Nothing
};

// A view of the world, drawn over the whole window, or into its target
// texture when it has one (a model shown inside the interface). The camera looks along its
// transform's forward (+z) with +y up. Screen points are window pixels from
// the bottom left with z the distance in front of the camera; viewport points
// are the same on 0..1. The conversions are plain math and work headless.
class Camera final : public Component {
public:
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the view's height in world units, when orthographic.
    float orthographicSize = 5.0f;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clearFlags = CameraClear::Color;
    // Cameras are drawn in increasing depth; the later draws over the earlier.
    float depth = 0.0f;
    // Draws the renderers whose drawing layer's bit is set.
    std::uint32_t cullingMask = 0xffffffffu;
    // A texture made with Texture::CameraTarget: the camera draws into it,
    // before the window's cameras, and not into the window.
    std::shared_ptr<Texture> targetTexture;

    ~Camera() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Camera>(*this); }

    // The enabled camera tagged "MainCamera", else the first enabled one
    // drawing into the window; null when there is none.
    static Camera* main();
    // Every enabled camera, in no particular order.
    static const std::vector<Camera*>& allCameras();

    // Width over height of the screen, or of the target texture.
    float aspect() const;
    // World to the camera's own space, in GL's right-handed axes (z flipped).
    glm::mat4 worldToCameraMatrix() const;
    // The camera's space to GL clip space (-1..1 depth).
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline RenderList<Camera> list_;
    RenderListSlot slot_;
};

}  // namespace gemfall
