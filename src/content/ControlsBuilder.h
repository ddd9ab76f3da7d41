#pragma once

#include <memory>

namespace gemfall {

class PlayCameraController;
class PlayController;
struct Sprite;

// The match's controls and camera as a level designer would set them in the
// scene: the movement stick bottom left and the attack button with its
// reload fill bottom right, sized for thumbs at 1280×720 on a phone held
// sideways, and the follow camera on a base that carries its shake.
class ControlsBuilder {
public:
    // Stick artwork: the base's and the knob's size in canvas units.
    static constexpr float kStickBaseSize = 240.0f;
    static constexpr float kStickKnobSize = 110.0f;
    static constexpr float kAttackButtonSize = 180.0f;
    // The camera's height and distance behind the fighter, and its pitch.
    static constexpr float kCameraHeight = 15.0f;
    static constexpr float kCameraDistanceZ = -10.0f;
    static constexpr float kCameraPitch = 56.0f;
    static constexpr float kCameraFieldOfView = 50.0f;
    static constexpr float kCameraSmoothTime = 0.25f;

    // A canvas with the controller, its sticks, attack button and hints;
    // the sticks hidden until a match selects a mode.
    static PlayController& BuildPlayController();
    // The camera base at the origin with its shake clip, and the match
    // camera under it.
    static PlayCameraController& BuildCamera();

    // The pictures, drawn in code.
    static std::shared_ptr<Sprite> StickBaseSprite();
    static std::shared_ptr<Sprite> StickKnobSprite();
    static std::shared_ptr<Sprite> AttackButtonSprite();
    static std::shared_ptr<Sprite> DiscSprite();
    static std::shared_ptr<Sprite> GuideArrowsSprite();
};

}  // namespace gemfall
