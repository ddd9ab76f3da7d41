#pragma once

#include <memory>

#include "platform/core/CloneMap.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class WeaponThrow;

// Marks a collider as a thrown weapon's, pointing back at the weapon.
class WeaponCollider final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<WeaponCollider>(*this);
    }

    ObjectRef<WeaponThrow> baseObject;

    WeaponThrow* GetBaseObject() const { return baseObject.Get(); }

protected:
    void OnCloned(const CloneMap& map) override { baseObject = map.Remap(baseObject); }
};

}  // namespace gemfall
