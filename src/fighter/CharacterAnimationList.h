#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace gemfall {

class AnimationClip;

// Clip sets per fighter number, kept as level data; the game reads none of it.
class CharacterAnimationList final : public Component {
public:
    struct CharacterAnimationInfo {
        int characterNo = 0;
        std::vector<std::shared_ptr<const AnimationClip>> animList;
    };

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<CharacterAnimationList>(*this);
    }

    std::vector<CharacterAnimationInfo> animationList;
};

}  // namespace gemfall
