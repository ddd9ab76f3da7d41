#pragma once

namespace gemfall {

class Transform;
class UIPopupManager;

// Lays out the season board: the player's row on top, the recycled list of
// the board's rows under it with its loading and error notes, and the close
// cross; fills the manager's reference.
class RankingPopupBuilder {
public:
    static void Build(Transform& root, UIPopupManager& manager);
};

}  // namespace gemfall
