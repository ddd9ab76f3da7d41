#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

class AudioClip;

// Sets off the particle system on its object every so often, with a sound,
// like a hit or a gem burst in a match.
class ShowcaseBurster final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ShowcaseBurster>(*this);
    }

    float interval = 1.5f;
    int particles = 40;
    std::shared_ptr<AudioClip> sound;

protected:
    void Start() override;

private:
    Routine Burst();
};

}  // namespace gemfall
