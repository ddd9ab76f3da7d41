/*
 * Moves a capsule along two axes and turns its object towards a look direction, as two independent
 * steps of Update. Walking follows the fixed forward vector, not the object's yaw, so turning
 * doesn't change where the keys lead. The turn is a damped spring whose velocity is kept in
 * turnnSmoothVelocity between frames.
 */
#include "fighter/CharacterMovement.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "core/CommonFunc.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"

namespace gemfall {

namespace {

// Opposite keys cancel to 0, and two keys for the same direction still count as 1.
float KeyAxis(Key negative, Key negativeAlt, Key positive, Key positiveAlt) {
    float axis = 0.0f;
    if (Input::GetKey(positive) || Input::GetKey(positiveAlt)) {
        axis += 1.0f;
    }
    if (Input::GetKey(negative) || Input::GetKey(negativeAlt)) {
        axis -= 1.0f;
    }
    return axis;
}

// Critically damped approach of `current` to `target` over about `smoothTime`,
// along the shorter way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // The goal is measured from current, so it may lie past 360: from 350 towards 10 it is 370.
    const float goal = current + CommonFunc::GetDegreeAbs(target - current);
    // Keeps the division below finite when smoothTime is 0.
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any frame length: x = 0.2 gives about
    // 0.819.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - goal;
    // From rest, 90 degrees off, with omega 10 and dt 0.02, temp is -18, the yaw moves about 1.6
    // degrees and velocity becomes about 147.
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return goal + (change + temp) * decay;
}

}  // namespace

void CharacterMovement::Start() {
    controller = ObjectRef<CharacterController>(gameObject().GetComponent<CharacterController>());
}

void CharacterMovement::Update() {
    const float dt = Time::deltaTime();
    float horizontal = inputHorizontal;
    float vertical = inputVertical;
    if (PC) {
        horizontal = KeyAxis(Key::Left, Key::A, Key::Right, Key::D);
        vertical = KeyAxis(Key::Down, Key::S, Key::Up, Key::W);
    }
    if (CharacterController* capsule = controller.Get()) {
        // Forward turned a quarter to the right in the ground plane: (0, 0, 1) gives (1, 0, 0).
        const glm::vec3 right{forward.z, 0.0f, -forward.x};
        capsule->Move((forward * vertical + right * horizontal) * dt * speed);
    }
    if (lookHorizontal != 0.0f && lookVertical != 0.0f) {
        rotAngle = CommonFunc::GetDegree(glm::vec3(lookHorizontal, 0.0f, lookVertical));
        // Starts from the object's present yaw, so a turn made elsewhere is carried on from there.
        const float yaw = SmoothDampAngle(transform().eulerAngles().y, rotAngle,
                                          turnnSmoothVelocity, turnSmoothTime, dt);
        transform().SetEulerAngles({0.0f, yaw, 0.0f});
    }
}

}  // namespace gemfall
