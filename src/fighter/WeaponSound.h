#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

class AudioClip;

// The clips of a thrown weapon.
class WeaponSound final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<WeaponSound>(*this);
    }

    // Played when it is thrown.
    std::shared_ptr<AudioClip> ActiveSND;
    // Played when it hits a fighter.
    std::shared_ptr<AudioClip> HitSND;
};

}  // namespace gemfall
