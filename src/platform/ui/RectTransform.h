#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

// An axis-aligned rectangle: lower-left corner and size.
struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// Place and size of an interface element inside its parent's rectangle. The
// anchors are fractions of the parent's rectangle; where they coincide the
// element has a fixed size (`sizeDelta`), where they differ it stretches with
// the parent and `sizeDelta` is added to the stretched size. `anchoredPosition`
// moves the pivot from its anchored point. The object's Transform supplies the
// hierarchy and, with localScale x and y, a scale about the pivot that the
// children inherit; its localPosition and rotation are not used.
class RectTransform : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<RectTransform>(*this);
    }

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    // Children are drawn and hit only inside this rectangle (scroll viewports).
    bool clipsChildren = false;

    // Sets sizeDelta so that the element gets this size with its present
    // anchors and the parent's size of the last layout.
    void SetSize(glm::vec2 size);
    // Stretches over the whole parent.
    void SetStretch();
    // Anchors and pivot together (a corner, an edge's middle, the centre).
    void SetAnchors(glm::vec2 anchor) {
        anchorMin = anchor;
        anchorMax = anchor;
        pivot = anchor;
    }

    // The element's rectangle in canvas units, in the coordinates its parent's
    // rectangle uses (the canvas' own, origin bottom left, unless a parent is
    // scaled). Current with this element's fields; the parent's rectangle is
    // the one of the last layout.
    UIRect rect() const;
    // The same rectangle in window pixels, scales applied.
    UIRect screenRect() const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const {
        return screenRect().Contains(screenPoint);
    }

    // Window pixels to this element's coordinates (those of rect()) and back.
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    // Window pixels per unit of rect() along x and y.
    glm::vec2 screenScale() const;
    // Window pixels per canvas unit, without element scales: text is
    // rasterised at this size.
    float canvasScale() const { return canvasScale_; }
    // False until a layout placed it under a canvas.
    bool laidOut() const { return laidOut_; }

    // Layout side: where the parent put this element. The map turns the
    // parent's coordinates into window pixels (screen = offset + scale * p).
    void SetParentFrame(const UIRect& parentRect, glm::vec2 mapOffset, glm::vec2 mapScale,
                        float canvasScale);
    // The map this element hands to its children.
    void ChildMap(glm::vec2& offset, glm::vec2& scale) const;

private:
    glm::vec2 PivotPoint() const;
    glm::vec2 OwnScale() const;

    UIRect parentRect_;
    glm::vec2 mapOffset_{0.0f};
    glm::vec2 mapScale_{1.0f};
    float canvasScale_ = 1.0f;
    bool laidOut_ = false;
};

}  // namespace gemfall
