#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIDrawList.h"

namespace gemfall {

class RectTransform;
class UIGeometry;

// Something an interface element draws in its rectangle: a colour, whether
// pointers can hit it, and the geometry it adds to the frame's draw list.
class Graphic : public Component {
public:
    // Straight RGBA.
    glm::vec4 color{1.0f};
    // Pointers hit the element's rectangle; false lets them through.
    bool raycastTarget = true;
    UIMaterial material = UIMaterial::Default;

    // Multiplies `color`: buttons tint their graphic by their state.
    void SetTint(glm::vec4 tint) { tint_ = tint; }
    glm::vec4 tint() const { return tint_; }
    glm::vec4 drawColor() const { return color * tint_; }

    // Null when the object has none (it then draws nothing).
    RectTransform* rectTransform() const;
    // Adds this frame's triangles.
    virtual void Populate(UIGeometry& geometry, const RectTransform& rect) = 0;

private:
    glm::vec4 tint_{1.0f};
};

}  // namespace gemfall
