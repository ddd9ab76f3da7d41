#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

// A stage piece the placement tool may pick up and move.
class StageItem final : public Component {
public:
    bool moveStart = true;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<StageItem>(*this); }
};

}  // namespace gemfall
