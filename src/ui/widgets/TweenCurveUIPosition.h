#pragma once

#include <glm/vec2.hpp>

#include "platform/ObjectRef.h"
#include "platform/RectTransform.h"
#include "ui/widgets/TweenCurve.h"

namespace gemfall {

// Moves an interface element between two anchored positions (canvas units);
// the factor is clamped to the ends. Interface elements are placed by their
// rectangles, which the node tweens do not reach.
class TweenCurveUIPosition final : public TweenCurve {
public:
    // The object's own rectangle when left empty.
    ObjectRef<RectTransform> target;
    glm::vec2 From{0.0f};
    glm::vec2 To{0.0f};
    // The anchored position at Play.
    glm::vec2 origin{0.0f};

    void SetTarget(RectTransform& rect) { target = ObjectRef<RectTransform>(&rect); }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurveUIPosition>(*this);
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
