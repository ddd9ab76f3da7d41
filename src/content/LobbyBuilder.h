#pragma once

namespace gemfall {

class Transform;
class UIManager;

// Lays out the lobby and the global bar at the 1280×720 reference of the
// canvas, and the lobby's 3D stand with its own camera; fills the
// interface root's lobby references (UI_Main, UI_Global, lobbyStage, camera).
class LobbyBuilder {
public:
    static void Build(UIManager& ui, Transform& root);
};

}  // namespace gemfall
