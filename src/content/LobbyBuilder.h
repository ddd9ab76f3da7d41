#pragma once

namespace gemfall {

class Transform;
class UIMainChestBox;
class UIManager;

// Lays out the lobby and the global bar at the 1280×720 reference of the
// canvas, kept whole on smaller canvases, and builds the lobby's 3D stand with
// its own camera, the goods pool with its pictures, and the interface's grade
// badges and fighter display models; fills the interface root's lobby
// references (UI_Main, UI_Global, lobbyStage, camera).
class LobbyBuilder {
public:
    static void Build(UIManager& ui, Transform& root);
    // A chest box like the lobby's, in the lower left corner of `layout`
    // (the match result shows one too).
    static UIMainChestBox& BuildChestBox(Transform& layout);
};

}  // namespace gemfall
