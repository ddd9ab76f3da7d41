/*
 * Moves the match camera by one of three motions: a random shake, a timed close-in or the follow
 * of a fighter. LateUpdate tries them in that order and returns after the first that is active, so
 * two of them never write the position in one frame. CloseIn and SetCharacter switch between the
 * last two through closeIn_.active, and SmoothDamp keeps the follow's speeds in the velocity
 * fields from frame to frame. Awake has to store initPos first, since close-in and follow both
 * take their height from it.
 */
#include "controls/PlayCameraController.h"

#include <algorithm>

#include "match/StageInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"

namespace gemfall {

void PlayCameraController::Awake() {
    initPos = transform().localPosition();
    camera = ObjectRef<Camera>(gameObject().GetComponent<Camera>());
}

Camera* PlayCameraController::GetCamera() const {
    return camera.Get();
}

void PlayCameraController::SetCharacter(GameObject* target) {
    Player = ObjectRef<GameObject>(target);
    // Ends a close-in without moving the camera; the follow glides on from where it stands.
    closeIn_.active = false;
}

void PlayCameraController::ResetPosition() {
    closeIn_.active = false;
    transform().SetLocalPosition(initPos);
}

// With initPos.y 10, DistanceZ -10, share 0.5 and `at` (2, 0, 3), the move ends at (2, 5, -2).
void PlayCameraController::CloseIn(const glm::vec3& at, float share, float realSeconds) {
    closeIn_.active = true;
    closeIn_.from = transform().localPosition();
    // Height and distance shrink alike: the camera keeps its angle and the
    // fallen fighter its place on the screen, only nearer.
    closeIn_.to = {at.x, at.y + (initPos.y - at.y) * share, at.z + DistanceZ * share};
    closeIn_.time = std::max(realSeconds, 0.0f);
    closeIn_.elapsed = 0.0f;
    // The follow's speeds are cleared so that it starts from rest when it takes over again.
    xVelocity = 0.0f;
    zVelocity = 0.0f;
    yVelocity_ = 0.0f;
}

void PlayCameraController::StepCloseIn() {
    closeIn_.elapsed += Time::unscaledDeltaTime();
    // A time of zero goes straight to the end in one step, which also avoids dividing by zero.
    const float t = closeIn_.time > 0.0f ? std::min(closeIn_.elapsed / closeIn_.time, 1.0f) : 1.0f;
    // Eased at both ends: it leaves the follow gently and settles.
    const float eased = t * t * (3.0f - 2.0f * t);
    transform().SetLocalPosition(closeIn_.from + (closeIn_.to - closeIn_.from) * eased);
}

void PlayCameraController::Shake2() {
    GameObject* base = cameraBase.Get();
    if (base == nullptr) {
        return;
    }
    if (auto* animation = base->GetComponent<Animation>(); animation != nullptr) {
        animation->Play(animation->defaultClip);
    }
}

void PlayCameraController::SetStageBoundary(const StageInfo& stage) {
    boundary = stage.cameraBoundary;
}

PlayCameraController* PlayCameraController::Find() {
    if (IsInstance() || Engine::Current().components().FindActive<PlayCameraController>()) {
        return instance();
    }
    return nullptr;
}

// From 0 towards 10 at rest, with smoothTime 0.3 and a step of 0.02, the first call returns about
// 0.08 and leaves a velocity of about 7.8.
float PlayCameraController::SmoothDamp(float current, float target, float& velocity,
                                       float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0.0f) {
        return current;
    }
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) and stays between 0 and 1, so a long frame cannot make the spring swing
    // out.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the target: the spring arrives and rests.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

void PlayCameraController::LateUpdate() {
    const float dt = Time::deltaTime();
    if (shakeMode) {
        updateTime += dt;
        if (updateTime > shakeTime) {
            shakeMode = false;
            transform().SetLocalPosition(originalPos);
        } else {
            transform().SetLocalPosition(originalPos +
                                         Random::Looks().insideUnitSphere() * shakeAmount);
        }
        return;
    }
    if (closeIn_.active) {
        StepCloseIn();
        return;
    }
    const GameObject* player = Player.Get();
    if (player == nullptr) {
        return;
    }
    const glm::vec3 target = player->transform().position();
    // The upper limit goes last, so a rectangle given the wrong way round
    // pins the camera to it.
    const float tx = std::min(std::max(target.x, boundary.x), boundary.y);
    // DistanceZ is added before the clamp because the limits hold for the camera, not for the
    // fighter.
    const float tz = std::min(std::max(target.z + DistanceZ, boundary.z), boundary.w);
    glm::vec3 p = transform().localPosition();
    p.x = SmoothDamp(p.x, tx, xVelocity, SmoothTime, dt);
    p.z = SmoothDamp(p.z, tz, zVelocity, SmoothTime, dt);
    // Back up to its own height after a close-in.
    p.y = SmoothDamp(p.y, initPos.y, yVelocity_, SmoothTime, dt);
    transform().SetLocalPosition(p);
}

}  // namespace gemfall
