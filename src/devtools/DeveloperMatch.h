#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace gemfall {

// `gemfall --stage N`: once the game has loaded, starts stage N from the
// lobby with the profile's fighter, as if the player had picked it; with an
// autopilot a bot brain fights the steps for the player and takes the first
// skill offered, and the town is left to the player. The stage ends as any
// other: back in the lobby.
class DeveloperMatch final : public Component {
public:
    int stageNo = 1;
    // Bot brain fighting the steps for the player, skills taken included
    // (0: none, the player plays); in the town the player walks.
    int autopilot = 0;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<DeveloperMatch>(*this);
    }

protected:
    void Start() override;
    void Update() override;

private:
    Routine StartWhenLoaded();

    bool autopilotFighting_ = false;
};

}  // namespace gemfall
