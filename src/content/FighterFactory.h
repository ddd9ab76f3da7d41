#pragma once

#include <memory>

#include "content/FighterBuilder.h"
#include "platform/core/Component.h"

namespace gemfall {

// Keeps the fighter builder of a scene alive as long as the scene: the
// fighters it made call back into it for their models.
class FighterFactory final : public Component {
public:
    FighterBuilder& builder() { return *builder_; }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<FighterFactory>(*this);
    }

private:
    std::shared_ptr<FighterBuilder> builder_ = std::make_shared<FighterBuilder>();
};

}  // namespace gemfall
