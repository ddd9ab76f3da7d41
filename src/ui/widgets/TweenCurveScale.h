#pragma once

#include <glm/vec3.hpp>

#include "platform/GameObject.h"
#include "platform/ObjectRef.h"
#include "ui/widgets/TweenCurve.h"

namespace gemfall {

class Transform;

// Scales a node from From to To; the factor is clamped to the ends.
class TweenCurveScale final : public TweenCurve {
public:
    // The object's own node when left empty.
    ObjectRef<GameObject> target;
    glm::vec3 From{0.0f};
    glm::vec3 To{0.0f};
    // The local scale at Play.
    glm::vec3 origin{0.0f};

    void SetTarget(GameObject& node) { target = ObjectRef<GameObject>(&node); }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurveScale>(*this);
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
