#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/JsonReader.h"

namespace gemfall {

// A stage file (stages/*.json) read and checked: every member of its type and
// within what an arena can hold, so that building the stage from it can
// neither throw nor run away. Members the file leaves out are empty here and
// keep the stage's own defaults.
struct StageFile {
    // What an arena can hold. Every place lies within this of the centre.
    static constexpr double kFarthest = 500.0;
    static constexpr double kLargestFloorSide = 200.0;
    static constexpr double kLargestFloorRadius = 100.0;
    static constexpr double kLargestBlockSide = 200.0;
    static constexpr double kLargestPillarRadius = 50.0;
    static constexpr double kHighest = 50.0;
    static constexpr double kLongestTime = 3600.0;
    static constexpr std::size_t kMostFloors = 16;
    static constexpr std::size_t kMostBlocks = 256;
    static constexpr std::size_t kMostPoints = 256;
    static constexpr std::size_t kMostTraps = 64;
    static constexpr std::size_t kMostMonsters = 64;
    // The players one arena is made for; a step asks for no more at once.
    static constexpr int kMostPlayers = 64;

    struct Look {
        glm::vec3 floor{0.80f, 0.72f, 0.56f};
        glm::vec3 tile{0.75f, 0.66f, 0.50f};
        glm::vec3 ground{0.42f, 0.62f, 0.36f};
        glm::vec3 wall{0.40f, 0.46f, 0.58f};
        glm::vec3 wallCap{0.62f, 0.68f, 0.78f};
        glm::vec3 obstacle{0.64f, 0.58f, 0.52f};
        glm::vec3 obstacleCap{0.93f, 0.60f, 0.32f};
    };
    struct Floor {
        bool disc = false;
        glm::vec2 center{0.0f};
        // A box's width and depth.
        glm::vec2 size{0.0f};
        // A disc's.
        float radius = 10.0f;
    };
    struct Wall {
        glm::vec2 center{0.0f};
        glm::vec2 size{0.0f};
        // None: the file's wallHeight.
        std::optional<float> height;
        float yaw = 0.0f;
    };
    struct Obstacle {
        // Round obstacles have more faces than pillars.
        enum class Shape { box, pillar, round };
        Shape shape = Shape::box;
        glm::vec2 center{0.0f};
        // A box's width and depth.
        glm::vec2 size{0.0f};
        // A pillar's or a round obstacle's.
        float radius = 0.7f;
        float height = 2.0f;
        float yaw = 0.0f;
    };
    struct BattleArea {
        glm::vec2 center{0.0f};
        std::optional<float> startSize;
        std::optional<float> finishSize;
        std::optional<float> startTime;
        std::optional<float> speed;
    };
    struct Monster {
        int CharacterNo = 0;
        std::optional<int> AINo;
        std::optional<float> NPC_hp;
        std::optional<float> NPC_damage;
        std::optional<float> NPC_speed;
        std::optional<int> NPC_dieDropAmount;
        std::optional<int> NPC_dieHPBonus;
        std::optional<int> NPC_dieDamageBonus;
    };
    struct Trap {
        // A cradle throws at who comes near; spikes hurt who stands on them.
        bool spikes = false;
        glm::vec2 center{0.0f};
        float distance = 6.0f;
        float readyTime = 1.0f;
        float damage = 10.0f;
        float length = 4.0f;
        bool alongZ = true;
    };
    struct Town {
        glm::vec2 healer{0.0f};
        glm::vec2 ability{0.0f};
        glm::vec2 gate{0.0f};
        float gateYaw = 0.0f;
    };

    std::string stageName = "Stage";
    Look look;
    std::optional<int> spawnZoneWidth;
    std::optional<int> PlayerCount;
    std::optional<int> PlayTime;
    std::optional<int> respawnWaitTime;
    std::optional<bool> useCharacterScale;
    std::optional<float> gemRespawnTime;
    // Smallest x, largest x, smallest z, largest z.
    std::optional<glm::vec4> cameraBoundary;
    std::vector<Floor> floors;
    float wallHeight = 2.0f;
    std::vector<Wall> walls;
    std::vector<Obstacle> obstacles;
    std::vector<glm::vec2> playerSpawns;
    std::vector<glm::vec2> npcSpawns;
    std::vector<glm::vec2> gemPoints;
    std::vector<Monster> monsters;
    std::optional<BattleArea> battleArea;
    std::vector<Trap> traps;
    std::optional<Town> town;

    // The stage in `reader`'s file, or none when anything in it is wrong;
    // every problem is told to the reader.
    static std::optional<StageFile> Read(JsonReader& reader);
};

}  // namespace gemfall
