#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Button;
class RectTransform;

// Root of an interface tree. Its rectangle covers the window in canvas units:
// the 1280×720 reference resolution scaled to the window by width or by height
// (the window wider than 16:9 matches height, a narrower one width), times the
// player's interface scale. A canvas under another canvas belongs to that
// one's tree; only root canvases order by sortingOrder.
class Canvas : public Component {
public:
    static constexpr glm::vec2 kReferenceResolution{1280.0f, 720.0f};

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Canvas>(*this); }

    // Higher draws later, on top, and is hit first.
    int sortingOrder = 0;
    // While a modal root canvas is up it is all the player can use: its
    // graphics keep pointers from what lies below, the frame's keys stop at
    // the interface (the game's Updates see none), and the back key presses
    // `backButton` when that can be pressed. A full-screen advertisement.
    bool modal = false;
    ObjectRef<Button> backButton;

    // Window pixels per canvas unit for a window size and an interface scale.
    static float ComputeScale(glm::ivec2 windowSize, float userScale);
    // Of the last layout.
    float scaleFactor() const { return scaleFactor_; }
    RectTransform& rectTransform();

    // Layout side.
    void SetScaleFactor(float scale) { scaleFactor_ = scale; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1.0f;
};

}  // namespace gemfall
