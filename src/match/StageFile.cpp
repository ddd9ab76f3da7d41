/*
 * Turns a stage's JSON into a StageFile, or into nothing if reading it raised a problem.
 * StageFile::Read runs one reader per section, and each fills its own part of the same stage. The
 * readers carry on after a bad entry, so one pass can tell a designer about mistakes all over the
 * file; the reader's problem count decides at the end whether the stage is kept. Floors, walls and
 * player spawns are required, while the other sections may be left out. Monsters are checked
 * against the spawn points, so those are read first.
 */
#include "match/StageFile.h"

namespace gemfall {

namespace {

using Node = JsonReader::Node;
using Range = JsonReader::Range;

constexpr Range kPlace{-StageFile::kFarthest, StageFile::kFarthest};
// The smallest sides and radii here and below are above zero, so no piece can be without extent.
constexpr Range kFloorSide{0.1, StageFile::kLargestFloorSide};
constexpr Range kFloorRadius{0.5, StageFile::kLargestFloorRadius};
constexpr Range kBlockSide{0.05, StageFile::kLargestBlockSide};
constexpr Range kPillarRadius{0.05, StageFile::kLargestPillarRadius};
constexpr Range kHeight{0.05, StageFile::kHighest};
constexpr Range kYaw{-360.0, 360.0};
constexpr Range kTime{0.0, StageFile::kLongestTime};
constexpr Range kDamage{0.0, 10000.0};
// Twice the farthest place, which is the whole width from -kFarthest to kFarthest.
constexpr Range kAreaSize{0.0, StageFile::kFarthest * 2.0};
constexpr std::size_t kLongestName = 64;

// Reads into a local first, so `out` stays empty when nothing was read. That keeps a value left
// out apart from one given as 0.
template <class T>
void ReadOptional(const Node& node, std::optional<T>& out, Range range) {
    T value{};
    if (node.Read(value, range)) {
        out = value;
    }
}

void ReadLook(const Node& colors, StageFile::Look& look) {
    // Without colors the look keeps the defaults it was made with.
    if (!colors.IsObject()) {
        return;
    }
    colors["floor"].ReadColor(look.floor);
    colors["tile"].ReadColor(look.tile);
    colors["ground"].ReadColor(look.ground);
    colors["wall"].ReadColor(look.wall);
    colors["wallCap"].ReadColor(look.wallCap);
    colors["obstacle"].ReadColor(look.obstacle);
    colors["obstacleCap"].ReadColor(look.obstacleCap);
}

void ReadSettings(const Node& root, StageFile& stage) {
    root["stageName"].Read(stage.stageName, kLongestName);
    ReadLook(root["colors"], stage.look);
    root["wallHeight"].Read(stage.wallHeight, kHeight);
    ReadOptional(root["spawnZoneWidth"], stage.spawnZoneWidth, {0, 20});
    ReadOptional(root["PlayerCount"], stage.PlayerCount, {1, StageFile::kMostPlayers});
    ReadOptional(root["PlayTime"], stage.PlayTime, {1, StageFile::kLongestTime});
    ReadOptional(root["respawnWaitTime"], stage.respawnWaitTime, {0, 60});
    // Only a place to read into: its starting value never reaches the stage, which is changed only
    // when the key was read.
    bool scale = true;
    if (root["useCharacterScale"].Read(scale)) {
        stage.useCharacterScale = scale;
    }
    ReadOptional(root["gemRespawnTime"], stage.gemRespawnTime, kTime);

    const Node bounds = root["cameraBoundary"];
    // Leaving the boundary out is allowed, and stage.cameraBoundary then stays as it was made.
    if (!bounds.exists()) {
        return;
    }
    const std::optional<std::size_t> count = bounds.List(4);
    if (!count) {
        return;
    }
    // List already turns away more than four entries, so this catches the shorter lists.
    if (*count != 4) {
        bounds.Report("must hold four numbers: [minX, maxX, minZ, maxZ]");
        return;
    }
    glm::vec4 box(0.0f);
    for (std::size_t i = 0; i < 4; ++i) {
        if (!bounds[i].Read(box[static_cast<int>(i)], kPlace, true)) {
            return;
        }
    }
    // The box holds minX, maxX, minZ, maxZ in x, y, z, w. So [-10, 10, 5, -5] is refused, as 5 is
    // above -5, while equal ends pass.
    if (box.x > box.y || box.z > box.w) {
        bounds.Report("has a smallest value above its largest");
        return;
    }
    stage.cameraBoundary = box;
}

// Calls `entry` for each element of the list `key`; nothing when it is
// absent (told when required), is no list, or is too long.
template <class EntryFn>
void ForEach(const Node& root, std::string_view key, std::size_t most, bool required,
             EntryFn&& entry) {
    const Node list = root[key];
    const std::optional<std::size_t> count = list.List(most, required);
    for (std::size_t i = 0; count && i < *count; ++i) {
        entry(list[i]);
    }
}

void ReadFloors(const Node& root, StageFile& stage) {
    ForEach(root, "floors", StageFile::kMostFloors, true, [&](const Node& entry) {
        if (!entry.IsObject(true)) {
            return;
        }
        StageFile::Floor floor;
        std::string shape = "box";
        entry["shape"].ReadChoice(shape, {"box", "disc"});
        floor.disc = shape == "disc";
        // Place and size are read in separate statements, so both are checked even when the first
        // is wrong; joining them with && would hide the second mistake until the next try.
        const bool placed = entry["center"].ReadPair(floor.center, kPlace, true);
        // A disc may leave out its radius and keep the default, but a radius that is given must be
        // readable. A box has to give its size.
        const bool sized = floor.disc ? !entry["radius"].exists() ||
                                            entry["radius"].Read(floor.radius, kFloorRadius)
                                      : entry["size"].ReadPair(floor.size, kFloorSide, true);
        if (placed && sized) {
            stage.floors.push_back(floor);
        }
    });
    // Covers a list that is there but empty, or whose entries were all refused. A missing list is
    // left to ForEach, which was told that floors are required.
    if (root["floors"].exists() && stage.floors.empty()) {
        root["floors"].Report("holds no floor");
    }
}

void ReadWalls(const Node& root, StageFile& stage) {
    ForEach(root, "walls", StageFile::kMostBlocks, true, [&](const Node& entry) {
        if (!entry.IsObject(true)) {
            return;
        }
        StageFile::Wall wall;
        const bool placed = entry["center"].ReadPair(wall.center, kPlace, true);
        const bool sized = entry["size"].ReadPair(wall.size, kBlockSide, true);
        // Yaw and height do not decide whether the wall is added: left out, they keep the default
        // yaw and an unset height.
        entry["yaw"].Read(wall.yaw, kYaw);
        ReadOptional(entry["height"], wall.height, kHeight);
        if (placed && sized) {
            stage.walls.push_back(wall);
        }
    });
}

void ReadObstacles(const Node& root, StageFile& stage) {
    using Shape = StageFile::Obstacle::Shape;
    ForEach(root, "obstacles", StageFile::kMostBlocks, false, [&](const Node& entry) {
        if (!entry.IsObject(true)) {
            return;
        }
        StageFile::Obstacle obstacle;
        std::string shape = "box";
        entry["shape"].ReadChoice(shape, {"box", "pillar", "round"});
        obstacle.shape = shape == "pillar"  ? Shape::pillar
                         : shape == "round" ? Shape::round
                                            : Shape::box;
        const bool placed = entry["center"].ReadPair(obstacle.center, kPlace, true);
        entry["height"].Read(obstacle.height, kHeight);
        entry["yaw"].Read(obstacle.yaw, kYaw);
        // Only a box needs a size. A pillar or a round obstacle takes a radius, which may be left
        // out for the default.
        const bool sized =
            obstacle.shape == Shape::box
                ? entry["size"].ReadPair(obstacle.size, kBlockSide, true)
                : !entry["radius"].exists() || entry["radius"].Read(obstacle.radius, kPillarRadius);
        if (placed && sized) {
            stage.obstacles.push_back(obstacle);
        }
    });
}

void ReadPoints(const Node& root, std::string_view key, bool required,
                std::vector<glm::vec2>& out) {
    ForEach(root, key, StageFile::kMostPoints, required, [&](const Node& entry) {
        glm::vec2 point(0.0f);
        // Points keep the order of the file, but a refused one is skipped, so those after it move
        // up a place.
        if (entry.ReadPair(point, kPlace, true)) {
            out.push_back(point);
        }
    });
}

void ReadMonsters(const Node& root, StageFile& stage) {
    ForEach(root, "npcs", StageFile::kMostMonsters, false, [&](const Node& entry) {
        if (!entry.IsObject(true)) {
            return;
        }
        StageFile::Monster monster;
        // Numbers from 101 on are monsters; below are the players' fighters.
        const bool known = entry["CharacterNo"].Read(monster.CharacterNo, {101, 999}, true);
        // These stay unset when left out, so a drop amount of 0 can be told from no amount given.
        ReadOptional(entry["AINo"], monster.AINo, {0, 100});
        ReadOptional(entry["NPC_hp"], monster.NPC_hp, {1, 1e6});
        ReadOptional(entry["NPC_damage"], monster.NPC_damage, {0, 1e6});
        ReadOptional(entry["NPC_speed"], monster.NPC_speed, {0, 100});
        ReadOptional(entry["NPC_dieDropAmount"], monster.NPC_dieDropAmount, {0, 1000});
        ReadOptional(entry["NPC_dieHPBonus"], monster.NPC_dieHPBonus, {0, 1000000});
        ReadOptional(entry["NPC_dieDamageBonus"], monster.NPC_dieDamageBonus, {0, 1000000});
        if (known) {
            stage.monsters.push_back(monster);
        }
    });
    // Counts the monsters accepted above: five for three points is reported, while spare points
    // are fine. npcSpawns must already be filled in.
    if (stage.monsters.size() > stage.npcSpawns.size()) {
        root["npcs"].Report("has " + std::to_string(stage.monsters.size()) + " monsters for " +
                            std::to_string(stage.npcSpawns.size()) + " points in 'npcSpawns'");
    }
}

void ReadBattleArea(const Node& root, StageFile& stage) {
    const Node area = root["battleArea"];
    if (!area.IsObject()) {
        return;
    }
    StageFile::BattleArea read;
    // The center is the one value an area cannot do without; the rest may stay unset.
    if (!area["center"].ReadPair(read.center, kPlace, true)) {
        return;
    }
    ReadOptional(area["startSize"], read.startSize, kAreaSize);
    ReadOptional(area["finishSize"], read.finishSize, kAreaSize);
    ReadOptional(area["startTime"], read.startTime, kTime);
    ReadOptional(area["speed"], read.speed, {0.0, 100.0});
    // Compared only when both sizes are given. Equal sizes pass: 40 to 40 is an area that keeps
    // its size.
    if (read.startSize && read.finishSize && *read.finishSize > *read.startSize) {
        area["finishSize"].Report("is above 'startSize': the area would grow");
    }
    stage.battleArea = read;
}

void ReadTraps(const Node& root, StageFile& stage) {
    ForEach(root, "traps", StageFile::kMostTraps, false, [&](const Node& entry) {
        if (!entry.IsObject(true)) {
            return;
        }
        StageFile::Trap trap;
        std::string type = "cradle";
        entry["type"].ReadChoice(type, {"cradle", "spikes"});
        trap.spikes = type == "spikes";
        const bool placed = entry["center"].ReadPair(trap.center, kPlace, true);
        entry["damage"].Read(trap.damage, kDamage);
        // Each type reads only its own settings, so a distance written on spikes is not looked at,
        // and neither is a length on a cradle.
        if (trap.spikes) {
            entry["length"].Read(trap.length, {0.5, StageFile::kLargestBlockSide});
            std::string orientation = "vertical";
            entry["orientation"].ReadChoice(orientation, {"vertical", "horizontal"});
            trap.alongZ = orientation == "vertical";
        } else {
            entry["distance"].Read(trap.distance, {0.1, StageFile::kFarthest});
            entry["readyTime"].Read(trap.readyTime, {0.0, 60.0});
        }
        // Only the center decides whether the trap is added; the settings above have defaults to
        // fall back on.
        if (placed) {
            stage.traps.push_back(trap);
        }
    });
}

void ReadTown(const Node& root, StageFile& stage) {
    const Node town = root["town"];
    if (!town.IsObject()) {
        return;
    }
    StageFile::Town read;
    // Each place is read on its own line so that all three are checked even if the first fails.
    const bool healer = town["healer"].ReadPair(read.healer, kPlace, true);
    const bool ability = town["ability"].ReadPair(read.ability, kPlace, true);
    const bool gate = town["gate"].ReadPair(read.gate, kPlace, true);
    town["gateYaw"].Read(read.gateYaw, kYaw);
    // All or nothing: a town with a healer and an ability stand but no gate is not set.
    if (healer && ability && gate) {
        stage.town = read;
    }
}

}  // namespace

std::optional<StageFile> StageFile::Read(JsonReader& reader) {
    // The reader may arrive with problems already counted, so the count is compared with this one
    // and not with zero: 2 before and 2 after is a success.
    const int before = reader.problems();
    const Node root = reader.Root();
    if (!root.IsObject(true)) {
        return std::nullopt;
    }
    StageFile stage;
    ReadSettings(root, stage);
    ReadFloors(root, stage);
    ReadWalls(root, stage);
    ReadObstacles(root, stage);
    ReadPoints(root, "playerSpawns", true, stage.playerSpawns);
    // Has to come before ReadMonsters, which would otherwise compare its monsters with 0 points
    // and report a good file.
    ReadPoints(root, "npcSpawns", false, stage.npcSpawns);
    ReadPoints(root, "gemPoints", false, stage.gemPoints);
    ReadMonsters(root, stage);
    ReadBattleArea(root, stage);
    ReadTraps(root, stage);
    ReadTown(root, stage);
    // One new problem anywhere drops the whole stage, so a caller never gets one with refused
    // entries quietly missing.
    if (reader.problems() != before) {
        return std::nullopt;
    }
    return stage;
}

}  // namespace gemfall
