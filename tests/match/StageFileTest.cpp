/*
 * Checks that the stage reader takes a complete arena and refuses a broken one with a message
 * naming the member. One valid JSON text, kArena, is the base: With swaps a single member in it,
 * and ReadStage runs the text through JsonReader and StageFile::Read and returns both the stage
 * and the problems reported on the way. The first test shows that the base is accepted without a
 * problem, so a refusal in the table of faults comes from the swapped member.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/JsonReader.h"
#include "match/StageFile.h"

namespace gemfall::test {
namespace {

// A small arena with one of everything a stage file may hold.
constexpr const char* kArena = R"({
  "stageName": "Test Arena", "colors": {"floor": [0.5, 0.5, 0.5]}, "wallHeight": 2.0,
  "spawnZoneWidth": 2, "PlayerCount": 8, "PlayTime": 120, "respawnWaitTime": 3,
  "useCharacterScale": true, "gemRespawnTime": 10.0,
  "battleArea": {"center": [0, 0], "startSize": 20, "finishSize": 5, "startTime": 30,
                 "speed": 0.5},
  "cameraBoundary": [-10, 10, -20, 5],
  "floors": [{"shape": "box", "center": [0, 0], "size": [30, 30]},
             {"shape": "disc", "center": [40, 0], "radius": 6}],
  "walls": [{"center": [0, 15.5], "size": [32, 1], "yaw": 0}],
  "obstacles": [{"shape": "box", "center": [3, 3], "size": [2, 2], "height": 1.5},
                {"shape": "pillar", "center": [-3, 3], "radius": 0.8, "height": 2.6}],
  "traps": [{"type": "cradle", "center": [0, 8], "distance": 6, "readyTime": 1, "damage": 15},
            {"type": "spikes", "center": [0, -8], "orientation": "horizontal", "length": 5,
             "damage": 10}],
  "playerSpawns": [[1, 1], [-1, -1]], "npcSpawns": [[5, 5]],
  "npcs": [{"CharacterNo": 101, "AINo": 1, "NPC_hp": 120}],
  "gemPoints": [[2, 2]],
  "town": {"healer": [-6, 2], "ability": [6, 2], "gate": [0, 8], "gateYaw": 0}
})";

// A refused file has no stage. Problems are kept either way, so a test can also check that a good
// file raised none.
struct Read {
    std::optional<StageFile> stage;
    std::vector<std::string> problems;
};

// The reader calls back with each problem, and the lambda adds it to the result being built. When
// ReadText fails, StageFile::Read isn't run and stage stays empty. The path is a label here: the
// text comes from the argument, and the label opens the messages checked below.
Read ReadStage(const std::string& text) {
    Read read;
    JsonReader reader("stages/test.json",
                      [&read](const std::string& problem) { read.problems.push_back(problem); });
    if (reader.ReadText(text)) {
        read.stage = StageFile::Read(reader);
    }
    return read;
}

// The arena with member `key` (at the top, or inside `parent` when given)
// replaced by `value`.
std::string With(const std::string& key, const std::string& value) {
    // Parsed anew on each call, so one case's change doesn't reach the next. The value must be
    // valid JSON itself, or parse throws.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(kArena);
    const auto dot = key.find('.');
    const auto replacement = nlohmann::ordered_json::parse(value);
    if (dot == std::string::npos) {
        json[key] = replacement;
    } else {
        // Splits at the first dot: town.gate sets gate inside town. A member that isn't there yet
        // is added by operator[].
        json[key.substr(0, dot)][key.substr(dot + 1)] = replacement;
    }
    return json.dump();
}

TEST(StageFileTest, TheWholeArenaIsRead) {
    const Read read = ReadStage(kArena);
    // Stops the test on a refusal, since the next line dereferences the optional. front() is
    // called only when there is a problem to print.
    ASSERT_TRUE(read.stage) << (read.problems.empty() ? "" : read.problems.front());
    const StageFile& stage = *read.stage;
    EXPECT_EQ(stage.stageName, "Test Arena");
    EXPECT_EQ(stage.floors.size(), 2u);
    EXPECT_TRUE(stage.floors[1].disc);
    EXPECT_FLOAT_EQ(stage.floors[1].radius, 6.0f);
    EXPECT_EQ(stage.obstacles.size(), 2u);
    EXPECT_EQ(stage.obstacles[1].shape, StageFile::Obstacle::Shape::pillar);
    EXPECT_FALSE(stage.walls[0].height) << "the file's wall height then";
    EXPECT_TRUE(stage.traps[1].spikes);
    EXPECT_FALSE(stage.traps[1].alongZ);
    EXPECT_EQ(stage.monsters.at(0).AINo, 1);
    EXPECT_FALSE(stage.monsters[0].NPC_damage) << "left out: the monster's own default";
    EXPECT_EQ(stage.PlayTime, 120);
    ASSERT_TRUE(stage.town);
    // A pair in the file is [x, z], so z arrives in the vector's y: the gate's [0, 8] gives y = 8.
    EXPECT_FLOAT_EQ(stage.town->gate.y, 8.0f);
    EXPECT_TRUE(read.problems.empty());
}

// Each fault refuses the file with the member's path, and never throws.
TEST(StageFileTest, AMemberOfTheWrongTypeOrOutOfBoundsRefusesTheFileSayingWhere) {
    struct Case {
        std::string key;
        std::string value;
        std::string expected;
    };
    // 300 walls that are each well formed, so that their number, above the limit of 256, is what
    // gets refused and not one of the entries.
    const std::string walls300 = [] {
        std::string list = "[";
        for (int i = 0; i < 300; ++i) {
            list += std::string(i > 0 ? "," : "") + R"({"center": [0, 0], "size": [1, 1]})";
        }
        return list + "]";
    }();
    // Each value replaces the whole member, and the expected text may be just the start of a
    // message. Numbers are quoted as the JSON library writes them: 1000000 is an integer and stays
    // as it is, while 1e9 is read as a floating-point number and comes back as 1000000000.0.
    const std::vector<Case> cases = {
        // Types.
        {"floors", "[5]", "'floors[0]' is 5 where an object belongs"},
        {"floors", R"({"center": [0, 0]})", "'floors' is an object where a list belongs"},
        {"town", R"("north")", "'town' is \"north\" where an object belongs"},
        {"town", R"({"healer": [0, 0], "ability": [1, 1]})", "'town.gate' is missing"},
        {"floors", R"([{"shape": 5, "center": [0, 0], "size": [3, 3]}])",
         "'floors[0].shape' is 5 where text belongs"},
        {"obstacles", R"([{"shape": "hexagon", "center": [0, 0]}])",
         "'obstacles[0].shape' is \"hexagon\"; it must be \"box\", \"pillar\" or \"round\""},
        {"playerSpawns", R"([[0, "north"]])",
         "'playerSpawns[0][1]' is \"north\" where a number belongs"},
        {"walls", R"([{"center": [0, 0, 0], "size": [1, 1]}])",
         "'walls[0].center' is a list where an [x, z] pair belongs"},
        {"colors", R"({"floor": "red"})",
         "'colors.floor' is \"red\" where an [r, g, b] colour belongs"},
        {"PlayerCount", "8.5", "'PlayerCount' is 8.5 where a whole number belongs"},
        {"useCharacterScale", "1", "'useCharacterScale' is 1 where true or false belongs"},
        {"npcs", R"([{"AINo": 1}])", "'npcs[0].CharacterNo' is missing"},
        {"cameraBoundary", "[1, 2, 3]", "'cameraBoundary' must hold four numbers"},
        {"battleArea", "[]", "'battleArea' is a list where an object belongs"},
        // Sizes, radii, lengths and counts an arena cannot hold.
        {"floors", R"([{"center": [0, 0], "size": [1000000, 1000000]}])",
         "'floors[0].size[0]' is 1000000, above the largest, 200"},
        {"floors", R"([{"shape": "disc", "center": [0, 0], "radius": 1e30}])",
         "'floors[0].radius' is 1e+30, above the largest, 100"},
        {"obstacles", R"([{"shape": "pillar", "center": [0, 0], "radius": 1e30}])",
         "'obstacles[0].radius' is 1e+30, above the largest, 50"},
        {"traps", R"([{"type": "spikes", "center": [0, 0], "length": 1e9, "damage": 1e30}])",
         "'traps[0].damage' is 1e+30, above the largest, 10000"},
        {"traps", R"([{"type": "spikes", "center": [0, 0], "length": 1e9}])",
         "'traps[0].length' is 1000000000.0, above the largest, 200"},
        {"spawnZoneWidth", "10000000000", "'spawnZoneWidth' is 10000000000, above the largest, 20"},
        {"playerSpawns", "[[1e12, 0]]", "'playerSpawns[0][0]' is 1000000000000.0, above"},
        {"walls", walls300, "'walls' has 300 entries, more than the 256 it may have"},
        {"npcs", R"([{"CharacterNo": 101}, {"CharacterNo": 102}])",
         "'npcs' has 2 monsters for 1 points in 'npcSpawns'"},
        {"npcs", R"([{"CharacterNo": 7}])", "'npcs[0].CharacterNo' is 7, below the smallest, 101"},
        {"cameraBoundary", "[10, -10, 0, 1]", "'cameraBoundary' has a smallest value above"},
        {"battleArea", R"({"center": [0, 0], "startSize": 5, "finishSize": 20})",
         "'battleArea.finishSize' is above 'startSize'"},
        // Negative times.
        {"PlayTime", "-5", "'PlayTime' is -5, below the smallest, 1"},
        {"respawnWaitTime", "-1", "'respawnWaitTime' is -1, below the smallest, 0"},
        {"gemRespawnTime", "-3.5", "'gemRespawnTime' is -3.5, below the smallest, 0"},
        {"battleArea", R"({"center": [0, 0], "startTime": -10})",
         "'battleArea.startTime' is -10, below the smallest, 0"},
        {"traps", R"([{"center": [0, 0], "readyTime": -1}])",
         "'traps[0].readyTime' is -1, below the smallest, 0"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters, or the 300 walls would fill the log.
        SCOPED_TRACE(c.key + " = " + c.value.substr(0, 60));
        const Read read = ReadStage(With(c.key, c.value));
        EXPECT_FALSE(read.stage);
        ASSERT_FALSE(read.problems.empty());
        // One value can break several rules: the spikes with length 1e9 and damage 1e30 exceed two
        // limits, and that case looks for the damage alone. So the whole list is searched and not
        // just its first entry.
        bool found = false;
        for (const std::string& problem : read.problems) {
            found = found || problem.find("stages/test.json: " + c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << read.problems.front();
    }
}

TEST(StageFileTest, WhatIsNoObjectOrNoJsonIsRefused) {
    // A list, a bare string, JSON cut short and an empty text. Each gives exactly one problem, so
    // the refusal isn't followed by a run of messages about missing members.
    for (const std::string text : {"[1, 2]", "\"arena\"", "{\"floors\": [", ""}) {
        SCOPED_TRACE(text);
        const Read read = ReadStage(text);
        EXPECT_FALSE(read.stage);
        EXPECT_EQ(read.problems.size(), 1u);
    }
}

}  // namespace
}  // namespace gemfall::test
