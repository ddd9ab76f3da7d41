#pragma once

#include "platform/UIDrawList.h"

namespace gemfall {

struct InputState;

// The interface toolkit's frame work: pointer events to the top-most element
// under each pointer, then the layout of every rect before drawing.
class UISystem {
public:
    void DispatchInput(const InputState& input);
    // Lays out every rect and rebuilds the draw list.
    void Layout();
    const UIDrawList& drawList() const { return drawList_; }

private:
    UIDrawList drawList_;
};

}  // namespace gemfall
