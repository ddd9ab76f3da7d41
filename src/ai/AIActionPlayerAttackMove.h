#pragma once

#include "ai/AIActionBase.h"

namespace gemfall {

// Kept for the action numbering; no bot registers it.
class AIActionPlayerAttackMove final : public AIActionBase {
public:
    using AIActionBase::AIActionBase;
};

}  // namespace gemfall
