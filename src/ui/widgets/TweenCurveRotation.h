#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectRef.h"
#include "ui/widgets/TweenCurve.h"

namespace gemfall {

class Transform;

// Turns a node from the rotation of the Euler angles From to that of To
// (degrees) along the shorter arc; the factor is clamped to the ends.
class TweenCurveRotation final : public TweenCurve {
public:
    // The object's own node when left empty.
    ObjectRef<GameObject> target;
    glm::vec3 From{0.0f};
    glm::vec3 To{0.0f};
    // The local rotation at Play.
    glm::quat origin{1.0f, 0.0f, 0.0f, 0.0f};

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurveRotation>(*this);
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
