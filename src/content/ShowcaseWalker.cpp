/*
 * Moves a character about at random for show. It walks along its heading and picks a new one when
 * a random timer runs out or the controller reports a hit at the side, while gravity pulls it down
 * and its body sways in step with the distance walked.
 */
#include "content/ShowcaseWalker.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/CharacterController.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace gemfall {

void ShowcaseWalker::Awake() {
    controller_ = ObjectRef<CharacterController>(gameObject().GetComponent<CharacterController>());
    heading_ = Random::Range(0.0f, 360.0f);
    untilTurn_ = Random::Range(1.5f, 4.0f);
    stride_ = Random::Range(0.0f, 1.0f);
}

void ShowcaseWalker::TurnSomewhere() {
    // The turn lies between 90 and 270 degrees, so it never carries on the way it was going.
    heading_ = std::fmod(heading_ + Random::Range(90.0f, 270.0f), 360.0f);
    untilTurn_ = Random::Range(1.5f, 4.0f);
}

void ShowcaseWalker::Update() {
    CharacterController* controller = controller_.Get();
    if (controller == nullptr || !controller->enabled()) {
        return;
    }
    const float dt = Time::deltaTime();
    untilTurn_ -= dt;
    if (untilTurn_ <= 0.0f) {
        TurnSomewhere();
    }
    const float radians = glm::radians(heading_);
    const glm::vec3 facing{std::sin(radians), 0.0f, std::cos(radians)};
    // Grounded walkers keep a small push down so they stay on the floor.
    fallSpeed_ = controller->isGrounded() ? 1.0f : fallSpeed_ - Physics::gravity().y * dt;
    // Fall speed counts downwards as positive, hence the minus.
    const glm::vec3 step =
        facing * (speed * speedScale * dt) + glm::vec3(0.0f, -fallSpeed_ * dt, 0.0f);
    const CollisionFlags flags = controller->Move(step);
    if (Any(flags & CollisionFlags::Sides)) {
        TurnSomewhere();
    }
    stride_ += dt * speed * speedScale;
    // Sways 4 degrees to each side, once per unit walked.
    transform().SetEulerAngles({0.0f, heading_, std::sin(stride_ * glm::two_pi<float>()) * 4.0f});
}

}  // namespace gemfall
