#pragma once

namespace gemfall {

class UIManager;

// The interface of the main scene: the shared colours and pictures, the
// lobby with the global bar, the match HUD and the pop-up stack under one
// root, which is the match's view.
class InterfaceBuilder {
public:
    // Call after the match is built, so the root becomes its view.
    static UIManager& Build();
};

}  // namespace gemfall
