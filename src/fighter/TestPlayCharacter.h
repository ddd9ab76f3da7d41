#pragma once

#include <memory>

#include "fighter/PlayCharacter.h"

namespace gemfall {

// A fighter placed by hand in a test scene with numbers of its own; it
// carries them and does nothing with them.
class TestPlayCharacter final : public PlayCharacter {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TestPlayCharacter>(*this);
    }

    int CharacterNo = 1;
    int CharacterLv = 1;
    float TEST_hp = 0.0f;
    float TEST_damage = 0.0f;
    float TEST_speed = 0.0f;
    int TEST_dieDropAmount = 0;
    int TEST_dieHPBonus = 0;
    int TEST_dieDamageBonus = 0;
};

}  // namespace gemfall
