#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

// Turns its object slowly about the vertical axis and, when asked, lets it
// float up and down: the lobby's fighter on its stand and the decorations
// around it. The angles it has when it starts are where the turn begins.
class UITurntable final : public Component {
public:
    // Degrees a second; negative turns the other way.
    float degreesPerSecond = 20.0f;
    // Units up and down from the starting height, and seconds of one swing.
    float floatHeight = 0.0f;
    float floatPeriod = 3.0f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UITurntable>(*this);
    }

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 startAngles_{0.0f};
    glm::vec3 startPosition_{0.0f};
    // Degrees turned and seconds floated since the start.
    float turned_ = 0.0f;
    float floated_ = 0.0f;
};

}  // namespace gemfall
