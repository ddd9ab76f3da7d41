#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

class AudioClip;

// Plays its clip through the player's own sound pool each time its object is
// shown.
class SoundActive final : public Component {
public:
    // Set in the scene; nothing plays without one.
    std::shared_ptr<AudioClip> clip;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<SoundActive>(*this);
    }

protected:
    void OnEnable() override;
};

}  // namespace gemfall
