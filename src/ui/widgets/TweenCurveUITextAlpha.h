#pragma once

#include <glm/vec4.hpp>

#include "platform/core/ObjectRef.h"
#include "ui/widgets/TweenCurve.h"

namespace gemfall {

class Text;

// Fades a text: alpha = (1 − f) × From + f × To, not clamped; its red, green
// and blue stay as they were at Play.
class TweenCurveUITextAlpha final : public TweenCurve {
public:
    // The object's own text when left empty.
    ObjectRef<Text> target;
    float From = 0.0f;
    float To = 1.0f;
    // Red, green and blue at Play, with the alpha last applied: a rollback
    // leaves the text as faded as the tween last made it.
    glm::vec4 origin{1.0f};

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurveUITextAlpha>(*this);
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
