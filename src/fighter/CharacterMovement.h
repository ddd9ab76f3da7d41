#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class CharacterController;
class GameObject;

// A stand-alone walker for a test scene: keyboard axes (or the axes set in
// inputHorizontal and inputVertical) walk the controller on its object, and a
// look direction in lookHorizontal and lookVertical turns it smoothly.
class CharacterMovement final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<CharacterMovement>(*this);
    }

    float speed = 5.0f;
    // Wanted yaw in degrees.
    float rotAngle = 0.0f;
    float turnSmoothTime = 0.2f;
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float turnnSmoothVelocity = 0.0f;
    ObjectRef<CharacterController> controller;
    // Walking axes in [-1, 1] when not read from the keyboard.
    float inputHorizontal = 0.0f;
    float inputVertical = 0.0f;
    // Look axes; the walker turns only while both are non-zero.
    float lookHorizontal = 0.0f;
    float lookVertical = 0.0f;
    ObjectRef<GameObject> upperBody;
    ObjectRef<GameObject> lowerBody;
    // Walk with the arrow keys or WASD.
    bool PC = true;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace gemfall
