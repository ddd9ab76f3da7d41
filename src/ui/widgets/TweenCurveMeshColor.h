#pragma once

#include <glm/vec4.hpp>

#include "platform/ObjectRef.h"
#include "ui/widgets/TweenCurve.h"

namespace gemfall {

class MeshRenderer;

// Blends the colour of a mesh's material: From × (1 − f) + To × f, not
// clamped. Every renderer sharing the material changes with it, so a builder
// gives a tweened mesh a material of its own.
class TweenCurveMeshColor final : public TweenCurve {
public:
    // The object's own mesh renderer when left empty.
    ObjectRef<MeshRenderer> target;
    glm::vec4 From{1.0f};
    glm::vec4 To{1.0f};
    // The colour at Play.
    glm::vec4 origin{1.0f};

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurveMeshColor>(*this);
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
