#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

// A developer's look at one stage: when the scene has started it loads the
// stage, lays its gems, shows its battle area at once, hands the stage to the
// object's ArenaShowcase if it has one, and puts its own object (the camera)
// where it sees the whole floor.
class StageShowcase final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<StageShowcase>(*this);
    }

    // 0 is the town.
    int arenaIndex = 1;

protected:
    void Start() override;
};

// The scene of it: the stage list with its templates, a sun, and the camera.
void BuildStageShowcase(int arenaIndex);

// An arena with a fight on it: the stage showcase with the match's managers
// (pool, tuning, effects, sounds and music, skills) and an ArenaShowcase on
// the camera.
void BuildArenaShowcase(int arenaIndex);

}  // namespace gemfall
