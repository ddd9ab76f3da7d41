#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;

// A trap on a stage, on the trap side. It holds what would hurt: touching an
// object tagged "Trap" leaves a fighter unharmed in this build.
class Trap : public Component {
public:
    // The damaging part of the trap.
    ObjectRef<GameObject> weaponDamage;
    float damage = 0.0f;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Trap>(*this); }

protected:
    void OnCloned(const CloneMap& map) override;
};

}  // namespace gemfall
