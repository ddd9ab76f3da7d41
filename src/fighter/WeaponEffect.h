#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

enum class WeaponEffectType : int { ice = 0 };

// What a weapon does to a fighter it hits besides the damage.
class WeaponEffect : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<WeaponEffect>(*this);
    }

    WeaponEffectType effectType = WeaponEffectType::ice;
};

}  // namespace gemfall
