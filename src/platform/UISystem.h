#pragma once

namespace gemfall {

struct InputState;

// The interface toolkit's frame work: pointer events to the top-most element
// under each pointer, then the layout of every rect before drawing.
class UISystem {
public:
    void DispatchInput(const InputState& input);
    void Layout();
};

}  // namespace gemfall
