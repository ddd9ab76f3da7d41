/*
 * Steers one wandering figure by a random heading and a few countdowns. Awake finds the controller
 * and the clip player and draws the first random values. Each frame Update runs the timers, moves
 * the controller along the heading and only then reacts to a side hit, so the new heading shows at
 * once but drives the next frame's step.
 */
#include "devtools/ShowcaseWalker.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "content/FighterModels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animation.h"

namespace gemfall {

void ShowcaseWalker::Awake() {
    controller_ = ObjectRef<CharacterController>(gameObject().GetComponent<CharacterController>());
    if (transform().childCount() > 0) {
        model_ =
            ObjectRef<Animation>(transform().GetChild(0).gameObject().GetComponent<Animation>());
    }
    heading_ = Random::Range(0.0f, 360.0f);
    untilTurn_ = Random::Range(1.5f, 4.0f);
    untilThrow_ = Random::Range(2.0f, 8.0f);
    Show(FighterModels::kMove);
}

void ShowcaseWalker::Show(std::string_view clip) {
    // Update asks for the move clip every frame, so a clip already playing must not be started
    // again.
    if (Animation* model = model_.Get(); model != nullptr && !model->IsPlaying(clip)) {
        model->Play(clip);
    }
}

void ShowcaseWalker::TurnSomewhere() {
    // At least a quarter turn away from the old heading, wrapped below 360: 300 plus 90 becomes
    // 30.
    heading_ = std::fmod(heading_ + Random::Range(90.0f, 270.0f), 360.0f);
    untilTurn_ = Random::Range(1.5f, 4.0f);
}

void ShowcaseWalker::Update() {
    CharacterController* controller = controller_.Get();
    // Leaving before the countdowns freezes the timers too while the controller is disabled.
    if (controller == nullptr || !controller->enabled()) {
        return;
    }
    const float dt = Time::deltaTime();
    untilThrow_ -= dt;
    if (untilThrow_ <= 0.0f) {
        untilThrow_ = Random::Range(4.0f, 9.0f);
        throwing_ = 0.5f;
        Show(FighterModels::kAttack);
    }
    // Read before the countdown, so the frame that starts a throw never puts the move clip over
    // the attack clip.
    const bool walking = throwing_ <= 0.0f;
    throwing_ -= dt;
    if (walking) {
        Show(FighterModels::kMove);
    }
    untilTurn_ -= dt;
    if (untilTurn_ <= 0.0f) {
        TurnSomewhere();
    }
    const float radians = glm::radians(heading_);
    const glm::vec3 facing{std::sin(radians), 0.0f, std::cos(radians)};
    // Grounded walkers keep a small push down so they stay on the floor.
    fallSpeed_ = controller->isGrounded() ? 1.0f : fallSpeed_ - Physics::gravity().y * dt;
    // fallSpeed_ counts downward, hence the minus here and the subtracted gravity above.
    const glm::vec3 step =
        facing * (speed * speedScale * dt) + glm::vec3(0.0f, -fallSpeed_ * dt, 0.0f);
    const CollisionFlags flags = controller->Move(step);
    if (Any(flags & CollisionFlags::Sides)) {
        TurnSomewhere();
    }
    transform().SetEulerAngles({0.0f, heading_, 0.0f});
    if (Animation* model = model_.Get()) {
        // At speed 2.5 and scale 1 the clip runs at rate 1; scale 2 doubles it.
        if (AnimationState* state = model->GetState(FighterModels::kMove)) {
            // The stride keeps up with the pace the slider sets.
            state->speed = speedScale * speed / 2.5f;
        }
    }
}

}  // namespace gemfall
