#pragma once

namespace gemfall {

class Transform;
class UIPopupManager;

// Lays out the fighter collection: the grid of fighter slots on the left,
// the chosen fighter on its stand with its upgrade or unlock panel on the
// right; fills the manager's reference.
class CharacterSelectBuilder {
public:
    // The stand the fighter is shown on (a turning model may take its place).
    static constexpr float kStandSize = 170.0f;

    static void Build(Transform& root, UIPopupManager& manager);
};

}  // namespace gemfall
