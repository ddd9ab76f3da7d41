#pragma once

#include <glm/vec3.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectRef.h"
#include "ui/widgets/TweenCurve.h"

namespace gemfall {

class Camera;
class Transform;

// Moves a node between two screen points, placed in the world through a
// camera (an interface element following a point of the screen); the factor
// is clamped to the ends. z of the points is the distance from the camera.
class TweenCurveScreenPositionUI final : public TweenCurve {
public:
    // The object's own node when left empty.
    ObjectRef<GameObject> target;
    ObjectRef<Camera> camera;
    glm::vec3 From{0.0f};
    glm::vec3 To{0.0f};

    void SetTarget(GameObject& node) { target = ObjectRef<GameObject>(&node); }
    void SetCamera(Camera& view) { camera = ObjectRef<Camera>(&view); }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurveScreenPositionUI>(*this);
    }

protected:
    void Awake() override;
    void OnCloned(const CloneMap& map) override;
    void Rollback() override;
    void OnUpdate(float factor) override;
    bool OnPlay() override;
    void OnStop() override {}
};

}  // namespace gemfall
