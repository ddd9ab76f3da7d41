#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class PlayCharacter;

// A monster's touch attack: a trigger on its model that hurts the fighters
// walking into it. Only monsters use it; it stays harmless on anyone else.
class PlayCharacterAttackCollider final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<PlayCharacterAttackCollider>(*this);
    }

    // The fighter wearing the model, set with the model's owner.
    ObjectRef<PlayCharacter> character;

protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace gemfall
