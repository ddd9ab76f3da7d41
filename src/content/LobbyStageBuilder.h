#pragma once

namespace gemfall {

class Camera;
class GameObject;
class Transform;

// The lobby's 3D stand: a round podium under the fighter, a glowing ring and
// floating gems behind it, pillars at the sides and a painted backdrop, lit
// by the scene's sun and drawn by a camera of its own that sees only the
// interface's drawing layer.
class LobbyStageBuilder {
public:
    struct Stand {
        GameObject& stage;
        // Where the fighter's model stands, scaled so that a model at the
        // interface's model scale stands at its lobby size.
        GameObject& characterPos;
        Camera& camera;
    };

    static Stand Build(Transform& parent);
};

}  // namespace gemfall
