#pragma once

#include "platform/core/Component.h"

namespace gemfall {

// Drives the start-up scene: when it starts, its routine takes the game on to
// the main scene.
class InitLoading final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<InitLoading>(*this);
    }

protected:
    void Start() override;

private:
    Routine GameInit();
};

}  // namespace gemfall
