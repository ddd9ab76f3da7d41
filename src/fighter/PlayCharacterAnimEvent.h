#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class PlayCharacter;

// Names the fighter a model belongs to; it has no behaviour.
class PlayCharacterAnimEvent final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<PlayCharacterAnimEvent>(*this);
    }

    ObjectRef<PlayCharacter> characterMain;
};

}  // namespace gemfall
