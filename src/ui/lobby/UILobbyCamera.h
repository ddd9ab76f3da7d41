#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

// Keeps the lobby's stand in view whatever the window's shape: the camera
// keeps its field of view in a wide window and opens it in a narrow one, so
// that the stand's width still fits across.
class UILobbyCamera final : public Component {
public:
    // Vertical, in degrees, for a window wide enough.
    float fieldOfView = 30.0f;
    // World units across that stay in view at `focusDistance` in front.
    float keepWidth = 6.0f;
    float focusDistance = 8.0f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UILobbyCamera>(*this);
    }

protected:
    void LateUpdate() override;
};

}  // namespace gemfall
