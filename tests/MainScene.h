#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "app/SceneBuilders.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"
#include "platform/core/Engine.h"
#include "shell/GameManager.h"

namespace gemfall::test {

// The tables shipped in the source tree are the data folder while it lives.
class ShippedDataFolder {
public:
    ShippedDataFolder() : previous_(CSVReader::GetDataFolder()) {
        CSVReader::SetDataFolder(ShippedAssets());
    }
    ~ShippedDataFolder() { CSVReader::SetDataFolder(previous_); }
    ShippedDataFolder(const ShippedDataFolder&) = delete;
    ShippedDataFolder& operator=(const ShippedDataFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// Builds the game's main scene and runs frames until it has loaded the
// profile and the tables and put the lobby up, as the game starts.
inline void LoadIntoLobby(Engine& engine) {
    RegisterScenes(engine.scenes());
    engine.scenes().LoadNow(1);
    for (int i = 0; i < 60 && !GameManager::instance()->isLoaded(); ++i) {
        engine.RunFrame();
    }
    EXPECT_TRUE(GameManager::instance()->isLoaded());
}

}  // namespace gemfall::test
