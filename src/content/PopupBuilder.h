#pragma once

namespace gemfall {

class Transform;
class UIPopupManager;

// Lays out the pop-up stack on a canvas of its own over the lobby and the
// HUD: the dimming background, the pop-ups built so far (notice, stage
// selection, next step) and the loading overlays; fills the manager's
// references.
class PopupBuilder {
public:
    // Step markers of the next-step pop-up: at least the longest stage.
    static constexpr int kStepMarkerCount = 6;

    static UIPopupManager& Build(Transform& root);
};

}  // namespace gemfall
