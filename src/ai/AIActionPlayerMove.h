#pragma once

#include <glm/vec3.hpp>

#include "ai/AIActionBase.h"

namespace gemfall {

// A bot walks: up to its attack target and throws when in reach, after a
// target it is not chasing, or about at random. It steers again while it runs.
class AIActionPlayerMove final : public AIActionBase {
public:
    // An attack is tried at most this often while closing in.
    static constexpr float kAttackCheckTime = 0.3f;
    // Seconds between re-steers without an attack target.
    static constexpr float kMoveCheckTime = 0.2f;
    // Steering points lie this far ahead.
    static constexpr float kSteerLength = 5.0f;
    // A chased target is aimed at where it will be this much later.
    static constexpr float kLeadTime = 0.5f;

    using AIActionBase::AIActionBase;

    void Update() override;
    bool Run() override;
    void Stop() override { attackStart = false; }

    bool attackStart = false;
    float attackMoveTime = 0.0f;
    float moveCheckTime = 0.0f;
    glm::vec3 moveDir{0.0f};

private:
    void Step();
    // A random offset of whole units, each axis in -6..5.
    static glm::vec3 RandomOffset();
};

}  // namespace gemfall
