#pragma once

#include <glm/vec3.hpp>

#include "platform/GameObject.h"
#include "platform/ObjectRef.h"
#include "ui/widgets/TweenCurve.h"

namespace gemfall {

class Transform;

// Moves a node in a straight line from From to To, in local or world space;
// the factor is clamped, so an overshooting curve stops at the ends.
class TweenCurvePosition final : public TweenCurve {
public:
    // The object's own node when left empty.
    ObjectRef<GameObject> target;
    glm::vec3 From{0.0f};
    glm::vec3 To{0.0f};
    // The position at Play.
    glm::vec3 origin{0.0f};
    // Local position rather than world position.
    bool isLocal = false;

    void SetTarget(GameObject& node) { target = ObjectRef<GameObject>(&node); }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurvePosition>(*this);
    }

protected:
    void Awake() override;
    void OnCloned(const CloneMap& map) override;
    void Rollback() override;
    void OnUpdate(float factor) override;
    bool OnPlay() override;
    void OnStop() override {}

private:
    void Place(Transform& node, const glm::vec3& at) const;
};

}  // namespace gemfall
