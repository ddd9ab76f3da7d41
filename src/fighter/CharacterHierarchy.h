#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

// Marks the root of a model's bone tree; it has no behaviour.
class CharacterHierarchy final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<CharacterHierarchy>(*this);
    }
};

}  // namespace gemfall
