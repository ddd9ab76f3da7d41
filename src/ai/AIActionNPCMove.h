#pragma once

#include <glm/vec3.hpp>

#include "ai/AIActionBase.h"

namespace gemfall {

// A monster walks once per decision: at its target, throwing whenever the
// target is in reach, or off on its own.
class AIActionNPCMove final : public AIActionBase {
public:
    // With more fighters alive than this a monster without a target wanders
    // at random; with fewer it heads away from the world origin.
    static constexpr int kCrowd = 9;

    using AIActionBase::AIActionBase;

    void Update() override;
    bool Run() override;
    void Stop() override { moveEnable = false; }

    bool moveEnable = false;
    glm::vec3 moveDir{0.0f};
};

}  // namespace gemfall
