#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "core/SceneSingleton.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Camera;
class GameObject;
class StageInfo;

// The match camera. It keeps its height and angle and glides over the
// ground after the fighter it follows, held inside a rectangle of allowed
// positions; hard hits on the player's fighter shake it by playing the
// animation of its parent. It moves within its parent, which rests at the
// world's origin, so that the shake adds to the follow.
class PlayCameraController final : public SceneSingleton<PlayCameraController> {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<PlayCameraController>(*this);
    }

    // The camera's parent, which carries the shake animation.
    ObjectRef<GameObject> cameraBase;
    // Smallest x, largest x, smallest z, largest z of the camera.
    glm::vec4 boundary{-1000.0f, 1000.0f, -1000.0f, 1000.0f};
    // Added to the followed fighter's z: negative stands behind it.
    float DistanceZ = -10.0f;
    // Seconds the glide takes to settle, roughly.
    float SmoothTime = 0.3f;
    // The followed fighter's object, or none.
    ObjectRef<GameObject> Player;
    // The glide's running speeds.
    float zVelocity = 0.0f;
    float xVelocity = 0.0f;
    // A positional shake that nothing switches on.
    bool shakeMode = false;
    float updateTime = 0.0f;
    glm::vec3 originalPos{0.0f};
    float shakeTime = 0.05f;
    float shakeAmount = 0.3f;
    // The camera's position when it woke up.
    glm::vec3 initPos{0.0f};
    ObjectRef<Camera> camera;

    Camera* GetCamera() const;
    // The fighter's object to follow, or none.
    void SetCharacter(GameObject* target);
    void ResetPosition();
    void Shake() { Shake2(); }
    void Shake2();
    // The arena's rectangle of camera positions.
    void SetStageBoundary(const StageInfo& stage);
    // The player's fall: the camera leaves the follow and closes in on `at`,
    // to `share` of its height and distance, over `realSeconds` of unscaled
    // time (the fall's slow motion does not drag it out); it holds there
    // until the next SetCharacter, and then glides back up.
    void CloseIn(const glm::vec3& at, float share, float realSeconds);
    bool IsClosingIn() const { return closeIn_.active; }

    // The registered camera, or the scene's one; never creates one.
    static PlayCameraController* Find();
    // A critically damped spring from `current` towards `target`, advanced
    // by `deltaTime`; `velocity` carries over between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float deltaTime);

protected:
    // Keeps the start position; registers on first lookup.
    void Awake() override;
    void LateUpdate() override;

private:
    struct CloseInMove {
        bool active = false;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        float time = 0.0f;
        float elapsed = 0.0f;
    };
    void StepCloseIn();

    CloseInMove closeIn_;
    // The glide's running speed back to the camera's own height.
    float yVelocity_ = 0.0f;
};

}  // namespace gemfall
