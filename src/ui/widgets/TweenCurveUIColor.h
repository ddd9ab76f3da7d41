#pragma once

#include <glm/vec4.hpp>

#include "platform/ObjectRef.h"
#include "ui/widgets/TweenCurve.h"

namespace gemfall {

class Image;

// Blends an interface image's colour: From × (1 − f) + To × f, not clamped.
class TweenCurveUIColor final : public TweenCurve {
public:
    // The object's own image when left empty.
    ObjectRef<Image> target;
    glm::vec4 From{1.0f};
    glm::vec4 To{1.0f};
    // The colour at Play.
    glm::vec4 origin{1.0f};

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurveUIColor>(*this);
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
