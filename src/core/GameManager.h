#pragma once

#include "core/SceneSingleton.h"

namespace gemfall {

// Drives the main scene from its first frame: it loads what the game knows
// and puts it to use.
class GameManager final : public SceneSingleton<GameManager> {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<GameManager>(*this);
    }

    // The game tables are loaded and the labels speak the player's language.
    bool isLoaded() const { return loaded_; }

protected:
    void Start() override;

private:
    Routine StartGame();
    void GameLoad();

    bool loaded_ = false;
};

}  // namespace gemfall
