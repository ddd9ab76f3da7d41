/*
 * Builds stage templates from JSON files and loads playable copies of them through the stage list.
 * The shipped arenas and the town are checked for their points, tagged pieces and monsters, then
 * walked in by simulated fighters, and one trap is run through its firing cycle. The later tests
 * write small stage files of their own, most of them broken, and check that each refused one
 * leaves an empty slot and a log line while the good one still loads. Data folder, pool and any
 * fighter builder must be set up before the stages are built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "content/FighterFactory.h"
#include "content/StageBuilder.h"
#include "core/SceneObjectPool.h"
#include "data/DataFixture.h"
#include "devtools/ShowcaseWalker.h"
#include "fighter/NPCCharacter.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "match/StageTown.h"
#include "match/TrapCradle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace gemfall::test {
namespace {

// Every object of the tree, depth first.
void Collect(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (int i = 0; i < object.transform().childCount(); ++i) {
        Collect(object.transform().GetChild(i).gameObject(), out);
    }
}

// Counts over the whole tree through Collect(), the root included, so deeply nested pieces count
// as much as direct children.
int CountTagged(GameObject& root, std::string_view tag) {
    std::vector<GameObject*> all;
    Collect(root, all);
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](GameObject* o) { return o->CompareTag(tag); }));
}

// Points the data folder at the shipped assets for the length of one test. The folder is a static
// setting of CSVReader, so it outlives the fixture and has to be put back by the destructor, or
// later tests would read the wrong files.
class ShippedStageTest : public EngineTest {
protected:
    // The initializer saves the old folder before the body replaces it; the other way round the
    // destructor would restore the shipped folder.
    ShippedStageTest() : previous_(CSVReader::GetDataFolder()) {
        CSVReader::SetDataFolder(ShippedAssets());
        GameObject::Create("SceneObjectPool").AddComponent<SceneObjectPool>();
    }
    ~ShippedStageTest() override { CSVReader::SetDataFolder(previous_); }

private:
    std::filesystem::path previous_;
};

TEST_F(ShippedStageTest, EveryArenaAndTheTownBuildWithTheirPointsAndTaggedPieces) {
    const LogCapture log;
    StageBuilder::BuildStageList();
    StageList& list = *StageList::instance();
    ASSERT_GE(list.stageList.size(), 5u);
    int withTraps = 0;
    for (std::size_t i = 0; i < list.stageList.size(); ++i) {
        SCOPED_TRACE("arena " + std::to_string(i + 1));
        GameObject* arena = list.stageList[i].Get();
        ASSERT_NE(arena, nullptr);
        // The list holds inactive templates; LoadStage() below hands out the stage that is used.
        EXPECT_FALSE(arena->activeInHierarchy());
        const StageInfo* info = arena->GetComponent<StageInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_GE(info->spawnZonePlayer->transform().childCount(), 20);
        EXPECT_GE(info->spawnZoneNPC->transform().childCount(), 1);
        EXPECT_GE(info->spawnZoneGem->transform().childCount(), 20);
        ASSERT_TRUE(info->battleArea);
        EXPECT_GT(info->startBattleAreaSize, info->finishBattleAreaSize);
        // The boundary packs two ranges into one vector, x to y and z to w, each with its lower
        // end first.
        EXPECT_LE(info->cameraBoundary.x, info->cameraBoundary.y);
        EXPECT_LE(info->cameraBoundary.z, info->cameraBoundary.w);
        EXPECT_GT(CountTagged(*arena, "Wall"), 3);
        EXPECT_GT(CountTagged(*arena, "WeaponWall"), 3);
        EXPECT_GT(CountTagged(*arena, "Floor"), 0);
        // An arena may have many pieces tagged Floor, but exactly one tagged Stage_Floor.
        EXPECT_EQ(CountTagged(*arena, "Stage_Floor"), 1);
        // Counts arenas that have a trap, not traps: an arena with three still adds one.
        withTraps += CountTagged(*arena, "Trap") > 0 ? 1 : 0;

        // LoadStage() numbers the stages from 1 while the vector starts at 0, so index 0 is stage
        // 1.
        StageInfo* loaded = list.LoadStage(static_cast<int>(i) + 1);
        ASSERT_NE(loaded, nullptr);
        // The loaded stage lists one spawn point for each child of the template's zone, so a count
        // that differs means points were lost or doubled.
        EXPECT_EQ(loaded->spawnzonePlayerList.size(),
                  static_cast<std::size_t>(info->spawnZonePlayer->transform().childCount()));
        EXPECT_EQ(loaded->spawnzoneGemList.size(),
                  static_cast<std::size_t>(info->spawnZoneGem->transform().childCount()));
    }
    EXPECT_GE(withTraps, 2);

    // The town is kept outside stageList and has its own load call, so the loop above does not
    // cover it.
    GameObject* town = list.stageTown.Get();
    ASSERT_NE(town, nullptr);
    EXPECT_GE(town->GetComponent<StageInfo>()->spawnZonePlayer->transform().childCount(), 1);
    for (const char* tag : {"TownHealer", "TownAbility", "TownGate"}) {
        EXPECT_EQ(CountTagged(*town, tag), 1) << tag;
    }
    StageInfo* loadedTown = list.LoadTownStage();
    ASSERT_NE(loadedTown, nullptr);
    const StageTown* stageTown = loadedTown->gameObject().GetComponent<StageTown>();
    ASSERT_NE(stageTown, nullptr);
    EXPECT_TRUE(stageTown->healer->CompareTag("TownHealer"));
    EXPECT_TRUE(stageTown->abilityHelper->CompareTag("TownAbility"));
    // The copy points at its own pieces, not the template's.
    EXPECT_TRUE(stageTown->healer->transform().IsChildOf(loadedTown->transform()));
    EXPECT_TRUE(GamePlayManager::instance()->DropItem);
    EXPECT_FALSE(log.Contains("broken"));
}

TEST_F(ShippedStageTest, ArenasBringTheirMonstersWithTheirModelBrainAndNumbers) {
    // The factory is in place before the stages are built, since monsters need a fighter builder;
    // a template built without one logs a line about it, as the last test shows.
    GamePlayManager::instance()->gameObject().AddComponent<FighterFactory>();
    StageBuilder::BuildStageList();
    StageList& list = *StageList::instance();
    int monsters = 0;
    for (int i = 1; i <= static_cast<int>(list.stageList.size()); ++i) {
        const StageInfo* loaded = list.LoadStage(i);
        ASSERT_NE(loaded, nullptr);
        // An arena may have spare monster points, but not more monsters than points to put them
        // on.
        EXPECT_LE(loaded->GetNPCList().size(), loaded->spawnzoneNPCList.size()) << i;
        for (const auto& entry : loaded->GetNPCList()) {
            const auto* npc = entry->GetComponent<NPCCharacter>();
            ASSERT_NE(npc, nullptr);
            EXPECT_GE(npc->CharacterNo, 101);
            EXPECT_GE(npc->AINo, 1);
            EXPECT_GT(npc->NPC_hp, 0.0f);
            EXPECT_TRUE(npc->modelSource) << "it can build its model";
            ++monsters;
        }
    }
    // Summed over all the arenas, so a single arena may have no monsters.
    EXPECT_GE(monsters, 4);
}

// Fighters sent walking from every spawn point of every arena for a while
// are all still above the arena's own floor: no wall or obstacle lets a
// character controller out.
TEST_F(ShippedStageTest, WalkersStartingOnEverySpawnPointStayInsideTheWalls) {
    StageBuilder::BuildStageList();
    StageList& list = *StageList::instance();
    // Limits the ray below to the Floor layer. It starts inside the walker's own capsule, and the
    // walker is on another layer, so it cannot be what the ray hits.
    const std::uint32_t floorMask = LayerMask::GetMask({"Floor"});
    for (std::size_t i = 0; i < list.stageList.size(); ++i) {
        SCOPED_TRACE("arena " + std::to_string(i + 1));
        StageInfo* stage = list.LoadStage(static_cast<int>(i) + 1);
        ASSERT_NE(stage, nullptr);
        std::vector<GameObject*> walkers;
        for (const glm::vec3 start : stage->GetPlayerSpawnZoneList(20)) {
            GameObject& walker = GameObject::Create("Walker");
            walker.SetTag("CharacterNormal");
            walker.SetLayer(LayerMask::NameToLayer("CharacterNormal"));
            walker.transform().SetPosition(start + glm::vec3(0.0f, 0.05f, 0.0f));
            auto& controller = walker.AddComponent<CharacterController>();
            controller.radius = 0.4f;
            controller.height = 1.8f;
            // Half the height of 1.8 is 0.9, so the capsule's bottom sits at the object's
            // position. That is why the height check further down can compare the position with
            // the floor directly.
            controller.center = {0.0f, 0.9f, 0.0f};
            walker.AddComponent<ShowcaseWalker>().speed = 6.0f;
            walkers.push_back(&walker);
        }
        // Taken before any step and in the order of walkers, so starts[w] belongs to walkers[w].
        std::vector<glm::vec3> starts;
        for (GameObject* walker : walkers) {
            starts.push_back(walker->transform().position());
        }
        Step(900);
        int walked = 0;
        for (std::size_t w = 0; w < walkers.size(); ++w) {
            GameObject* walker = walkers[w];
            const glm::vec3 p = walker->transform().position();
            // This is the straight distance from the start, not the path walked, so a walker that
            // came back to its start does not count.
            walked += glm::distance(p, starts[w]) > 3.0f ? 1 : 0;
            RaycastHit hit;
            // The ray runs from 0.5 above the feet to 2.5 below them. A walker that got out past
            // the floor's edge hits nothing, and the message gives the place where it ended up.
            ASSERT_TRUE(Physics::Raycast(p + glm::vec3(0.0f, 0.5f, 0.0f), {0.0f, -1.0f, 0.0f}, 3.0f,
                                         floorMask, &hit))
                << p.x << ", " << p.z;
            // The mask picks by layer and this checks the tag, so standing on a piece of the Floor
            // layer with some other tag fails too.
            EXPECT_TRUE(hit.gameObject->CompareTag("Floor")) << p.x << ", " << p.z;
            // Walkers must neither climb onto an obstacle nor sink: the floor lies at height 0.
            EXPECT_NEAR(p.y, 0.0f, 0.15f);
            Object::Destroy(*walker);
        }
        // Up to five of twenty walkers may end near their start, blocked or turned back, without
        // failing the arena.
        EXPECT_GE(walked, 15);
        Step(1);
    }
}

TEST_F(ShippedStageTest, TheCradleIdlesThenFiresItsBulletAndGoesBackToIdle) {
    StageBuilder::BuildStageList();
    // Stage 2, at index 1 of the list, is an arena with a cradle in it.
    StageInfo* stage = StageList::instance()->LoadStage(2);
    ASSERT_NE(stage, nullptr);
    TrapCradle* cradle = stage->gameObject().GetComponentInChildren<TrapCradle>();
    ASSERT_NE(cradle, nullptr);
    EXPECT_TRUE(cradle->gameObject().CompareTag("Trap"));
    Step(2);
    EXPECT_TRUE(cradle->EffectIdle->activeSelf());
    EXPECT_FALSE(cradle->EffectReady->activeSelf());

    // Set before Fire() so that the wait is known: the 35 steps below outlast half a second, and
    // the bullet must exist by then.
    cradle->ReadyTime = 0.5f;
    cradle->Fire(cradle->transform().position() + glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_FALSE(cradle->EffectIdle->activeSelf());
    EXPECT_TRUE(cradle->EffectReady->activeSelf());
    EXPECT_TRUE(cradle->ready);
    Step(35);
    const Transform* bullet = nullptr;
    // The bullet is looked for among the scene's roots, since it does not hang below the cradle or
    // the stage.
    for (const auto& root : engine().scenes().roots()) {
        if (root->name() == "TrapBullet") {
            bullet = &root->transform();
        }
    }
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->gameObject().activeInHierarchy());
    EXPECT_EQ(bullet->position().y, 0.0f);
    // The target lies 5 units along +x from the cradle, and a yaw of 0 faces +z, so the bullet has
    // to be turned by 90 degrees.
    EXPECT_NEAR(bullet->eulerAngles().y, 90.0f, 0.01f);
    // Another 35 steps are enough for the cradle to switch its effects back and clear its ready
    // flag.
    Step(35);
    EXPECT_TRUE(cradle->EffectIdle->activeSelf());
    EXPECT_FALSE(cradle->EffectReady->activeSelf());
    EXPECT_FALSE(cradle->ready);
}

// Lets a test write its own stage files into the data folder of the fixture. Creating the folder
// again does no harm, so Write() can be called once for each file.
class BrokenStageTest : public DataTest {
protected:
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder.path() / "stages");
        std::ofstream(folder.path() / "stages" / name) << text;
    }
};

TEST_F(BrokenStageTest, ABrokenOrMissingArenaIsSkippedWithALineNamingItAndTheOthersLoad) {
    // Unlike ShippedStageTest, this fixture makes no pool, so the test that loads a stage creates
    // one itself.
    GameObject::Create("SceneObjectPool").AddComponent<SceneObjectPool>();
    // The order here fixes the slots: good.json is fourth, so it is stageList[3] and stage 4.
    // missing.json and town.json are named but not written.
    Write("stages.json",
          R"({"arenas": ["bad_json.json", "no_floor.json", "missing.json", "good.json",
                         "bad_point.json", "number_floor.json", "huge_floor.json",
                         "huge_damage.json"], "town": "town.json"})");
    Write("bad_json.json", R"({"stageName": "A", "floors": [)");
    Write("no_floor.json", R"({"stageName": "B", "walls": [], "playerSpawns": [[0, 0]]})");
    Write("good.json", R"({"stageName": "D",
        "floors": [{"shape": "box", "center": [0, 0], "size": [10, 10]}],
        "walls": [{"center": [0, 5.5], "size": [12, 1]}],
        "playerSpawns": [[0, 0], [2, 2]], "gemPoints": [[1, 1]]})");
    // Everything but the second coordinate of the only spawn point is valid, so the log has to
    // name exactly that value.
    Write("bad_point.json", R"({"stageName": "E",
        "floors": [{"shape": "box", "center": [0, 0], "size": [10, 10]}],
        "walls": [], "playerSpawns": [[0, "north"]]})");
    Write("number_floor.json", R"({"stageName": "F", "floors": [5], "walls": [],
        "playerSpawns": [[0, 0]]})");
    // Tens of gigabytes of tiles, and a float no int can hold.
    Write("huge_floor.json", R"({"stageName": "G",
        "floors": [{"center": [0, 0], "size": [1000000, 1000000]}], "walls": [],
        "playerSpawns": [[0, 0]]})");
    // The floor leaves out its shape, yet the complaint expected below is about the damage alone.
    Write("huge_damage.json", R"({"stageName": "H",
        "floors": [{"center": [0, 0], "size": [10, 10]}], "walls": [], "playerSpawns": [[0, 0]],
        "traps": [{"type": "spikes", "center": [0, 0], "damage": 1e30}]})");
    const LogCapture log;

    StageBuilder::BuildStageList();
    StageList& list = *StageList::instance();
    // A refused arena keeps its slot as an empty reference, so the numbers of the arenas after it
    // do not shift.
    ASSERT_EQ(list.stageList.size(), 8u);
    EXPECT_FALSE(list.stageList[0]);
    EXPECT_FALSE(list.stageList[1]);
    EXPECT_FALSE(list.stageList[2]);
    EXPECT_TRUE(list.stageList[3]);
    EXPECT_FALSE(list.stageList[4]);
    EXPECT_FALSE(list.stageList[5]);
    EXPECT_FALSE(list.stageList[6]);
    EXPECT_FALSE(list.stageList[7]);
    EXPECT_FALSE(list.stageTown);
    // Only the start of the parser's message is matched, so the rest of its wording can change.
    EXPECT_TRUE(log.Contains("stages/bad_json.json: it is not valid JSON (parse error at line 1"));
    EXPECT_TRUE(log.Contains("stages/no_floor.json: 'floors' is missing"));
    EXPECT_TRUE(log.Contains("stages/missing.json: there is no such file"));
    // The path counts from 0: the first spawn point, then its second coordinate.
    EXPECT_TRUE(
        log.Contains("stages/bad_point.json: 'playerSpawns[0][1]' is \"north\" where a number"));
    EXPECT_TRUE(log.Contains("stages/number_floor.json: 'floors[0]' is 5 where an object belongs"));
    EXPECT_TRUE(log.Contains("Stage file stages/number_floor.json is refused"));
    EXPECT_TRUE(log.Contains(
        "stages/huge_floor.json: 'floors[0].size[0]' is 1000000, above the largest, 200"));
    EXPECT_TRUE(log.Contains(
        "stages/huge_damage.json: 'traps[0].damage' is 1e+30, above the largest, 10000"));
    EXPECT_TRUE(log.Contains("stages/town.json"));
    // Nothing of a broken arena is left: the templates are the good arena,
    // the gem, the healing item and a taken gem's flight.
    for (const auto& root : engine().scenes().roots()) {
        if (root->name() == "StageTemplates") {
            EXPECT_EQ(root->transform().childCount(), 4);
        }
    }

    // Asking for the empty slot gives null rather than the next arena that works.
    EXPECT_EQ(list.LoadStage(1), nullptr);
    StageInfo* good = list.LoadStage(4);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->stageName, "D");
    EXPECT_EQ(good->spawnzonePlayerList.size(), 2u);
}

TEST_F(BrokenStageTest, MonstersGetTheirModelBrainAndNumbersFromTheirEntries) {
    // The second monster gives only its CharacterNo, so its other numbers have to come from the
    // defaults.
    Write("monsters.json", R"({"stageName": "M",
        "floors": [{"shape": "box", "center": [0, 0], "size": [10, 10]}],
        "walls": [], "playerSpawns": [[0, 0]], "npcSpawns": [[3, 3], [-3, -3]],
        "npcs": [{"CharacterNo": 102, "AINo": 2, "NPC_hp": 70}, {"CharacterNo": 101}]})");
    const LogCapture log;
    // Without a fighter builder the stage is still built and only a log line tells of it; the call
    // below passes one as its third argument.
    EXPECT_NE(StageBuilder::BuildTemplate("monsters.json"), nullptr);
    EXPECT_TRUE(log.Contains("no fighter builder at hand"));

    FighterBuilder fighters;
    GameObject* stage = StageBuilder::BuildTemplate("monsters.json", nullptr, &fighters);
    ASSERT_NE(stage, nullptr);
    const StageInfo& info = *stage->GetComponent<StageInfo>();
    // The monsters hang below npcPlayer in the order of their entries, so child 0 is number 102
    // and child 1 is 101.
    ASSERT_EQ(info.npcPlayer->transform().childCount(), 2);
    const auto* npc =
        info.npcPlayer->transform().GetChild(0).gameObject().GetComponent<NPCCharacter>();
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->CharacterNo, 102);
    EXPECT_EQ(npc->AINo, 2);
    EXPECT_FLOAT_EQ(npc->NPC_hp, 70.0f);
    const auto* plain =
        info.npcPlayer->transform().GetChild(1).gameObject().GetComponent<NPCCharacter>();
    ASSERT_NE(plain, nullptr);
    // The default is read from a fresh NPCCharacter, so the test still holds when that default is
    // changed.
    EXPECT_FLOAT_EQ(plain->NPC_hp, NPCCharacter().NPC_hp) << "left out: the monster's default";
}

}  // namespace
}  // namespace gemfall::test
