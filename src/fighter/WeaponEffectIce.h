#pragma once

#include <memory>

#include "fighter/WeaponEffect.h"

namespace gemfall {

// Slows the fighter it hits.
class WeaponEffectIce final : public WeaponEffect {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<WeaponEffectIce>(*this);
    }

    // Seconds the slow lasts.
    float time = 2.0f;
    // Speed while slowed, in percent of the base speed.
    float slow = 50.0f;
};

}  // namespace gemfall
