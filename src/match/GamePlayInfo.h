#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fighter/GamePlayCharacterInfo.h"

namespace gemfall {

// Every match is played as Collectors; deaths are ignored in any other mode.
enum class GameMode : int { Collectors = 0, BattleRoyal = 1 };

// The set-up of one step of a stage.
struct GamePlayInfo {
    GameMode gameMode = GameMode::Collectors;
    // Fighters alive at once at the start, the player included.
    int startPlayerCount = 0;
    // Fighters that enter over the whole step, the player included.
    int totalPlayerCount = 0;
    std::shared_ptr<GamePlayCharacterInfo> characterMy = std::make_shared<GamePlayCharacterInfo>();
    std::vector<std::shared_ptr<GamePlayCharacterInfo>> characterListEnemy;
};

// One row of a result list.
struct GameResultCharacterInfo {
    std::string name;
    int rank = 0;
    int grade = 0;
    int exp = 0;
    int key = 0;
    int gold = 0;
    int rankPoint = 0;
    int killCount = 0;
    bool isMe = false;
};

// What the player earned over the stage so far, for the result screen.
struct GameResultInfo {
    int myCharacterNo = 0;
    int rank = 0;
    int killCount = 0;
    int gold = 0;
    int exp = 0;
    int keyAmount = 0;
    int prevGrade = 0;
    int prevExp = 0;
    int prevKeyAmount = 0;
    bool recording = false;
    // Every fighter of the last step with its place, first place first.
    std::vector<GameResultCharacterInfo> places;
};

}  // namespace gemfall
