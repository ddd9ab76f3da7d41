#pragma once

namespace gemfall {

class Transform;
class UIPopupManager;

// Lays out the pop-up of an opened chest: the chest's picture with its
// opening, the face-down reward cards, the pick counter and the skip and
// advertisement buttons; fills the manager's reference.
class ChestPopupBuilder {
public:
    // Cards dealt at most: the most rewards a chest of the table draws.
    static constexpr int kCardCount = 6;

    static void Build(Transform& root, UIPopupManager& manager);
};

}  // namespace gemfall
