#pragma once

#include "ai/AIActionBase.h"

namespace gemfall {

// A monster closes in on its target and throws. Registered, though no
// decision of a monster runs it.
class AIActionNPCAttack final : public AIActionBase {
public:
    using AIActionBase::AIActionBase;

    bool Run() override;

    bool attackStart = false;
    float attackMoveTime = 0.0f;
};

}  // namespace gemfall
