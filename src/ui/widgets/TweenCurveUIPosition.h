#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/RectTransform.h"
#include "ui/widgets/TweenCurveValue.h"

namespace gemfall {

// Moves an interface element between two anchored positions (canvas units);
// the factor is clamped to the ends. Interface elements are placed by their
// rectangles, which the node tweens do not reach.
class TweenCurveUIPosition final : public TweenCurveValue<RectTransform, glm::vec2> {
public:
    // How far the path bows out at its middle, in canvas units: an arc like
    // a thrown coin's rather than a straight line.
    glm::vec2 arc{0.0f};

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TweenCurveUIPosition>(*this);
    }

protected:
    glm::vec2 Read(RectTransform& rect) const override { return rect.anchoredPosition; }
    void Write(RectTransform& rect, const glm::vec2& at) const override {
        rect.anchoredPosition = at;
    }
    void OnUpdate(float factor) override {
        if (RectTransform* rect = target.Get()) {
            const float f = glm::clamp(factor, 0.0f, 1.0f);
            Write(*rect, glm::mix(From, To, f) + arc * (4.0f * f * (1.0f - f)));
        }
    }
};

}  // namespace gemfall
