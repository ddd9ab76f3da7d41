#pragma once

#include "ai/AIActionBase.h"

namespace gemfall {

// A monster stops where it is.
class AIActionNPCStand final : public AIActionBase {
public:
    using AIActionBase::AIActionBase;
    bool Run() override;
};

}  // namespace gemfall
