#pragma once

#include <glm/vec3.hpp>

#include "ai/AIActionBase.h"

namespace gemfall {

// A monster marks a point away from its enemy but keeps walking or standing
// as it was.
class AIActionNPCRunaway final : public AIActionBase {
public:
    // How far from the monster the point lies.
    static constexpr float kMarkDistance = 3.0f;

    using AIActionBase::AIActionBase;

    bool Run() override;
    void Stop() override { moveEnable = false; }

    bool moveEnable = false;
    glm::vec3 moveDir{0.0f};
    ObjectRef<GameObject> moveTargetEmpty;
};

}  // namespace gemfall
