#pragma once

#include "ai/AIActionBase.h"

namespace gemfall {

// Kept for the action numbering; no bot registers it, an attack is a move
// with an attack target.
class AIActionPlayerAttack final : public AIActionBase {
public:
    using AIActionBase::AIActionBase;
};

}  // namespace gemfall
