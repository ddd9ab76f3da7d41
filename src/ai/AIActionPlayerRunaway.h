#pragma once

#include <glm/vec3.hpp>

#include "ai/AIActionBase.h"

namespace gemfall {

// A bot heads away from a fighter, at an angle, or straight for a gem. It
// steers once; the fighter keeps walking that way until the next decision,
// unless that walk takes it to the battle area's edge.
class AIActionPlayerRunaway final : public AIActionBase {
public:
    // The flight turns by up to this many degrees either side.
    static constexpr float kSpread = 45.0f;

    using AIActionBase::AIActionBase;

    bool Run() override;
    void Update() override;
    void Stop() override { moveEnable = false; }

    bool moveEnable = false;
    glm::vec3 moveDir{0.0f};
    ObjectRef<GameObject> moveTargetEmpty;
};

}  // namespace gemfall
