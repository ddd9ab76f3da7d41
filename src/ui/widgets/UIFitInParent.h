#pragma once

#include <memory>

#include "platform/Component.h"

namespace gemfall {

// Shrinks an element that would not fit in its parent (a pop-up's face on a
// small or tall canvas, a large interface scale) so that all of it shows,
// `margin` canvas units in from the parent's edges; it never grows one.
class UIFitInParent final : public Component {
public:
    float margin = 16.0f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIFitInParent>(*this);
    }

protected:
    // After the frame's updates, before the interface is laid out.
    void LateUpdate() override;
};

}  // namespace gemfall
