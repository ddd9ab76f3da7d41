#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

// Keeps a layout whole on a canvas smaller than it was made for (a large
// interface scale on a small window): the element covers its parent and
// shrinks its content just enough that `minimumSize` canvas units fit, its
// children still anchored to the parent's real edges. On a canvas large
// enough it is a plain full cover.
class UICanvasFit final : public Component {
public:
    glm::vec2 minimumSize{1280.0f, 720.0f};

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UICanvasFit>(*this);
    }

    // The content's scale for a parent of `size` canvas units: at most 1.
    float ScaleFor(glm::vec2 size) const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Fit();
};

}  // namespace gemfall
