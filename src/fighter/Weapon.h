#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class PlayCharacter;

// A melee weapon held by a fighter: touching a fighter of another side hurts it
// by the holder's damage.
class Weapon final : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Weapon>(*this); }

    // The holder; nothing is hurt until it is set.
    ObjectRef<PlayCharacter> character;

    void SetPlayCharacter(PlayCharacter* owner);

protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace gemfall
