#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace gemfall::ReuseScroller {

// One row (or column) of a recycled list: a cell shows whichever record its
// list binds it to, and is moved from one end of the list to the other as the
// list scrolls instead of being made anew. Its geometry is given as edges
// inside the list's content (y pointing up), measured from the anchors the
// list gives it: the content's start edge along the scroll axis, stretched
// across the other axis.
template <class T>
class BaseCell : public Component {
public:
    // The record shown, -1 before the first binding; past the records the
    // cell is hidden but keeps its place.
    int dataIndex = -1;

    // Fills the cell's widgets from a record.
    virtual void UpdateContent(const T& item) = 0;

    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        RectTransform& rect = Rect();
        rect.anchorMin = min;
        rect.anchorMax = max;
        rect.pivot = (min + max) * 0.5f;
    }
    // Insets from the content's top and bottom edges (stretched vertically).
    void SetOffsetVertical(float top, float bottom) {
        SetOffsets({OffsetMin().x, bottom}, {OffsetMax().x, -top});
    }
    // Insets from the content's left and right edges (stretched horizontally).
    void SetOffsetHorizontal(float left, float right) {
        SetOffsets({left, OffsetMin().y}, {-right, OffsetMax().y});
    }

    // Its size (a stretched axis as of the last layout).
    float Width() const { return Rect().rect().size.x; }
    float Height() const { return Rect().rect().size.y; }
    // A length along an axis where the anchors meet (the scroll axis); it
    // keeps the leading edge (top, or left) where it is.
    void SetWidth(float width) { SetOffsets(OffsetMin(), {OffsetMin().x + width, OffsetMax().y}); }
    void SetHeight(float height) {
        SetOffsets({OffsetMin().x, OffsetMax().y - height}, OffsetMax());
    }

    float Left() const { return OffsetMin().x; }
    float Right() const { return OffsetMax().x; }
    float Top() const { return OffsetMax().y; }
    float Bottom() const { return OffsetMin().y; }
    // Each moves the cell along its axis, keeping its size.
    void SetLeft(float left) { MoveBy({left - Left(), 0.0f}); }
    void SetRight(float right) { MoveBy({right - Right(), 0.0f}); }
    void SetTop(float top) { MoveBy({0.0f, top - Top()}); }
    void SetBottom(float bottom) { MoveBy({0.0f, bottom - Bottom()}); }

private:
    // Looked up each time: cells are placed while still inactive, and a
    // copy made from a template must not point at the template's rectangle.
    RectTransform& Rect() const { return *gameObject().GetComponent<RectTransform>(); }
    glm::vec2 OffsetMin() const {
        const RectTransform& rect = Rect();
        return rect.anchoredPosition - rect.sizeDelta * rect.pivot;
    }
    glm::vec2 OffsetMax() const {
        const RectTransform& rect = Rect();
        return rect.anchoredPosition + rect.sizeDelta * (glm::vec2(1.0f) - rect.pivot);
    }
    void SetOffsets(glm::vec2 min, glm::vec2 max) {
        RectTransform& rect = Rect();
        rect.sizeDelta = max - min;
        rect.anchoredPosition = min + rect.sizeDelta * rect.pivot;
    }
    void MoveBy(glm::vec2 delta) { Rect().anchoredPosition += delta; }
};

}  // namespace gemfall::ReuseScroller
