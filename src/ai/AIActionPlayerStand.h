#pragma once

#include "ai/AIActionBase.h"

namespace gemfall {

// A bot stops where it is.
class AIActionPlayerStand final : public AIActionBase {
public:
    using AIActionBase::AIActionBase;
    bool Run() override;
};

}  // namespace gemfall
