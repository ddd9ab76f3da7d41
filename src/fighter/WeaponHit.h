#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class PlayCharacter;

// A hit box of a fighter's touch attack: touching a fighter of another side
// hurts it by the holder's damage.
class WeaponHit final : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<WeaponHit>(*this); }

    // The holder; nothing is hurt until it is set.
    ObjectRef<PlayCharacter> character;

    void SetPlayCharacter(PlayCharacter* owner);

protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace gemfall
