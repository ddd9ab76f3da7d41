/*
 * Checks how a loaded stage hands out spawn points, shrinks its battle area and lays gems, and how
 * StageList swaps one stage for another. MakeTemplate builds an inactive arena and Load activates
 * a copy of it, which the checks then run on. Fighters placed by a test go into the
 * GamePlayManager's live list, which decides the points that count as free. Time passes through
 * Step at 60 steps a second, so delays appear as step counts.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "EngineFixture.h"
#include "core/SceneObjectPool.h"
#include "match/DropItem.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gemfall::test {
namespace {

// A stage as content builds one, small enough to reason about: player and gem
// points where the test puts them, and a battle-area disc at the origin.
class StageInfoTest : public EngineTest {
protected:
    StageInfoTest() {
        GameObject::Create("SceneObjectPool").AddComponent<SceneObjectPool>();
        match_ = GamePlayManager::instance();
    }

    // Points are given as (x, z) pairs on the ground. The NPC points are the same in each
    // template: (9, 9) and (-9, 9).
    GameObject& MakeTemplate(const std::vector<glm::vec2>& players,
                             const std::vector<glm::vec2>& gems = {}) {
        GameObject& root = GameObject::Create("Arena");
        root.SetActive(false);
        StageInfo& info = root.AddComponent<StageInfo>();
        info.stageName = "Test";
        const auto zone = [&](const char* name, const std::vector<glm::vec2>& points) {
            GameObject& z = GameObject::Create(name, &root.transform());
            for (const glm::vec2 p : points) {
                GameObject::Create("Point", &z.transform())
                    .transform()
                    .SetLocalPosition({p.x, 0.0f, p.y});
            }
            return &z;
        };
        info.spawnZonePlayer = zone("Players", players);
        info.spawnZoneNPC = zone("NPCs", {{9.0f, 9.0f}, {-9.0f, 9.0f}});
        info.spawnZoneGem = zone("Gems", gems);
        info.npcPlayer = zone("Monsters", {});
        GameObject& disc = GameObject::Create("BattleArea", &root.transform());
        disc.transform().SetLocalScale({1.0f, 0.5f, 1.0f});
        info.battleArea = &disc;
        info.spawnZoneWidth = 2;
        return root;
    }

    StageInfo& Load(GameObject& stageTemplate) {
        GameObject& copy = Object::Instantiate(stageTemplate);
        copy.SetActive(true);
        return *copy.GetComponent<StageInfo>();
    }

    GameObject& Fighter(glm::vec2 at) {
        GameObject& fighter = GameObject::Create("Fighter");
        fighter.transform().SetPosition({at.x, 0.0f, at.y});
        match_->characterListLive.emplace_back(fighter);
        return fighter;
    }

    GamePlayManager* match_ = nullptr;
};

TEST_F(StageInfoTest, FieldStartsUseEveryPointOnceWithWholeOffsetsInsideTheSquare) {
    const std::vector<glm::vec2> points = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}};
    StageInfo& stage = Load(MakeTemplate(points));
    std::set<int> offsetsSeen;
    // Offsets are random, so one round proves little: 40 rounds of 5 starts with two coordinates
    // give 400 draws from four possible values, and missing one of them by chance is next to
    // impossible.
    for (int round = 0; round < 40; ++round) {
        const auto starts = stage.GetPlayerSpawnZoneList(5);
        ASSERT_EQ(starts.size(), 5u);
        std::set<int> pointsUsed;
        for (const glm::vec3 s : starts) {
            // Points are 10 apart and offsets at most 2, so rounding to the nearest ten finds the
            // point: x = 18 gives point 2 and dx = -2. The upper end is left out, so a width of 2
            // allows -2 to 1.
            const int point = static_cast<int>(std::lround(s.x / 10.0f));
            pointsUsed.insert(point);
            const float dx = s.x - static_cast<float>(point) * 10.0f;
            for (const float offset : {dx, s.z}) {
                EXPECT_EQ(offset, std::floor(offset));
                EXPECT_GE(offset, -2.0f);
                EXPECT_LE(offset, 1.0f);
                offsetsSeen.insert(static_cast<int>(offset));
            }
        }
        EXPECT_EQ(pointsUsed.size(), 5u);
    }
    EXPECT_EQ(offsetsSeen, (std::set<int>{-2, -1, 0, 1}));

    const auto monsters = stage.GetNPCSpawnZoneList(2);
    ASSERT_EQ(monsters.size(), 2u);
    EXPECT_EQ(std::abs(monsters[0].x), 9.0f);
    EXPECT_EQ(monsters[0].z, 9.0f);
    EXPECT_NE(monsters[0].x, monsters[1].x);
}

TEST_F(StageInfoTest, AskingForMoreStartsThanPointsReusesPointsAndSaysSo) {
    StageInfo& stage = Load(MakeTemplate({{0, 0}, {10, 0}}));
    const LogCapture log;
    EXPECT_EQ(stage.GetPlayerSpawnZoneList(5).size(), 5u);
    EXPECT_TRUE(log.Contains("used twice"));
}

TEST_F(StageInfoTest, AHandedOutPointRestsForTwoSecondsAndNoFreePointGivesTheCentre) {
    StageInfo& stage = Load(MakeTemplate({{10, 0}, {20, 0}}));
    std::set<float> given;
    // The two points may come in either order, hence the set. Neither has x = 0, so the centre
    // can't be mistaken for one of them.
    given.insert(stage.GetPlayerSpawnPostion().x);
    given.insert(stage.GetPlayerSpawnPostion().x);
    EXPECT_EQ(given, (std::set<float>{10.0f, 20.0f}));
    EXPECT_EQ(stage.GetPlayerSpawnPostion(), glm::vec3(0.0f));

    // 110 steps are 1.83 seconds, so both points still rest; 15 more make 2.08 seconds and free
    // them.
    Step(110);
    EXPECT_EQ(stage.GetPlayerSpawnPostion(), glm::vec3(0.0f));
    Step(15);
    EXPECT_NE(stage.GetPlayerSpawnPostion(), glm::vec3(0.0f));
}

TEST_F(StageInfoTest, EachFighterRulesOutOnlyTheFirstPointItStandsBy) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> fighters;
        std::set<float> free;
    };
    // Points at x = 10, 13, 20; width 2: a fighter at x = 11.5 stands by both
    // 10 and 13.
    const Case cases[] = {
        {"two by one point", {{10.5f, 0.5f}, {9.5f, -1.0f}}, {13.0f, 20.0f}},
        {"one between two points", {{11.5f, 0.0f}}, {13.0f, 20.0f}},
        {"two between two points", {{11.5f, 0.0f}, {11.6f, 0.0f}}, {20.0f}},
        {"on the square's edge", {{12.0f, 0.0f}}, {10.0f, 20.0f}},
    };
    // In the third case the fighter at 11.5 rules out 10, so the one at 11.6 moves on to 13 and
    // just 20 is left. In the first, the second fighter has no other point near and rules out
    // nothing more. A fighter at x = 12 is exactly 2 from 10, which is outside the square, but it
    // does stand by 13.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        match_->characterListLive.clear();
        for (const glm::vec2 f : c.fighters) {
            Fighter(f);
        }
        StageInfo& stage = Load(MakeTemplate({{10, 0}, {13, 0}, {20, 0}}));
        std::set<float> given;
        // A point handed out rests, so asking once per expected point collects them all, and the
        // centre after that shows that no other was free.
        for (std::size_t i = 0; i < c.free.size(); ++i) {
            given.insert(stage.GetPlayerSpawnPostion().x);
        }
        EXPECT_EQ(given, c.free);
        EXPECT_EQ(stage.GetPlayerSpawnPostion(), glm::vec3(0.0f));
    }
}

TEST_F(StageInfoTest, TheBattleAreaShowsAfterItsDelayShrinksAndStopsAtItsSmallest) {
    StageInfo& stage = Load(MakeTemplate({{2, 0}, {12, 0}}));
    stage.battleAreaStartTime = 1.0f;
    stage.startBattleAreaSize = 10.0f;
    stage.finishBattleAreaSize = 5.0f;
    stage.battleAreaSpeed = 3.0f;
    GameObject& disc = *stage.battleArea.Get();
    stage.StartPlay();
    EXPECT_FALSE(disc.activeSelf());

    // 50 steps are 0.83 seconds, short of the delay of 1. Until the area shows, even a far point
    // counts as inside.
    Step(50);
    EXPECT_FALSE(stage.startBattleAreaScale);
    EXPECT_TRUE(stage.CheckBattleAreaIn({500.0f, 0.0f, 500.0f}, 5.0f));

    Step(15);
    ASSERT_TRUE(stage.startBattleAreaScale);
    EXPECT_TRUE(disc.activeSelf());
    EXPECT_LT(stage.battleAreaScale, 10.0f);
    // Read back from the stage, as the disc has already shrunk for a few steps. The first check
    // below gives its point a height of 7, which doesn't count towards the distance.
    const float radius = stage.battleAreaScale;
    // Exactly radius - distance from the centre is inside; a hair further is not.
    EXPECT_TRUE(stage.CheckBattleAreaIn({radius - 2.0f, 7.0f, 0.0f}, 2.0f));
    EXPECT_FALSE(stage.CheckBattleAreaIn({0.0f, 0.0f, radius - 1.99f}, 2.0f));
    // A point that is not 5 inside is no spawn candidate.
    EXPECT_FLOAT_EQ(stage.GetPlayerSpawnPostion().x, 2.0f);
    EXPECT_EQ(stage.GetPlayerSpawnPostion(), glm::vec3(0.0f));

    // At 3 a second, 10 steps take off 0.5. The 120 after them could take off 6, but less than 5
    // is left down to the finish size, so the shrinking stops there.
    Step(10);
    EXPECT_NEAR(stage.battleAreaScale, radius - 10.0f * 3.0f / 60.0f, 1e-3f);
    EXPECT_FALSE(stage.finishBattleAreaScale);
    Step(120);
    EXPECT_TRUE(stage.finishBattleAreaScale);
    EXPECT_FLOAT_EQ(stage.battleAreaScale, 5.0f);
    EXPECT_EQ(disc.transform().localScale(), glm::vec3(5.0f, 0.5f, 5.0f));

    // Paused and stopped clocks stand still.
    stage.SetPause(true);
    const float played = stage.playTime;
    Step(5);
    EXPECT_EQ(stage.playTime, played);
    stage.SetPause(false);
    Step(1);
    EXPECT_GT(stage.playTime, played);
    // The next start hides it again.
    stage.StartPlay();
    EXPECT_FALSE(disc.activeSelf());
    EXPECT_FALSE(stage.startBattleAreaScale);
}

class StageGemTest : public StageInfoTest {
protected:
    StageGemTest() {
        GameObject& gem = GameObject::Create("Gem");
        gem.SetActive(false);
        gem.AddComponent<DropItem>();
        match_->DropItem = &gem;
    }
};

TEST_F(StageGemTest, GemsAreLaidOnEveryPointAndAPickedOneComesBackAfterItsRest) {
    StageInfo& stage = Load(MakeTemplate({{0, 0}}, {{3, 0}, {6, 0}, {9, 4}}));
    stage.gemRespawnTime = 10.0f;
    stage.StartPlay();
    ASSERT_EQ(stage.dropItemList.size(), 3u);
    for (const auto& point : stage.spawnzoneGemList) {
        ASSERT_TRUE(point.gem);
        EXPECT_EQ(point.gem->transform().position(), point.position->transform().position());
        EXPECT_FALSE(point.gem->isActive);
    }
    Step(61);
    EXPECT_TRUE(stage.spawnzoneGemList[0].gem->isActive);
    // Starting again lays nothing on points that hold a gem: no gem is lost
    // to the pool's sight.
    stage.StartPlay();
    EXPECT_EQ(stage.dropItemList.size(), 3u);

    // From x = 5 the gems lie 2, 1 and about 5.7 away, so the middle one is nearest. A range of
    // exactly 1 doesn't reach it: the distance must be less than the range.
    DropItem* nearest = stage.GetNearestGem({5.0f, 0.0f, 0.0f}, 100.0f);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest, stage.spawnzoneGemList[1].gem.Get());
    EXPECT_EQ(stage.GetNearestGem({5.0f, 0.0f, 0.0f}, 1.0f), nullptr);

    // Picked up: the point is empty until a refill look after its rest.
    stage.RemoveDropItem(*nearest);
    SceneObjectPool::instance()->ReturnItem(nearest->gameObject());
    EXPECT_EQ(stage.dropItemList.size(), 2u);
    EXPECT_FALSE(stage.spawnzoneGemList[1].gem);
    int frames = 0;
    // The limit of 1200 steps ends the loop if no gem comes. One is due after the full 10 seconds
    // of rest, 600 steps, and within 3 seconds more for the next refill look, plus one step.
    while (!stage.spawnzoneGemList[1].gem && frames < 60 * 20) {
        Step(1);
        ++frames;
    }
    EXPECT_GE(frames, 10 * 60);
    EXPECT_LE(frames, 13 * 60 + 1);
    EXPECT_EQ(stage.dropItemList.size(), 3u);

    stage.ClearStage();
    EXPECT_TRUE(stage.dropItemList.empty());
    // Three and not four: the refill took the gem that had gone back to the pool.
    EXPECT_EQ(SceneObjectPool::instance()->GetHeldCount("Gem"), 3);
    EXPECT_FALSE(stage.respawnGemCo.IsRunning());
}

TEST_F(StageInfoTest, StageListLoadsOneStageAtATimeAndNothingOutsideItsTemplates) {
    StageList& list = GameObject::Create("StageList").AddComponent<StageList>();
    list.stageList = {&MakeTemplate({{1, 0}}), ObjectRef<GameObject>(),
                      &MakeTemplate({{2, 0}, {3, 0}})};
    list.stageTown = &MakeTemplate({{4, 0}});

    StageInfo* first = list.LoadStage(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->spawnzonePlayerList.size(), 1u);
    EXPECT_TRUE(first->gameObject().activeInHierarchy());
    EXPECT_EQ(list.GetCurrentStage(), first);

    // Loading takes down the stage before it, so `first` must not be used from here on.
    StageInfo* third = list.LoadStage(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->spawnzonePlayerList.size(), 2u);
    EXPECT_EQ(list.transform().childCount(), 1);

    const LogCapture log;
    // 0 is below the first number, 2 is the empty slot and 4 is past the end. A failed load still
    // takes down the stage that was up: stage 3 is gone after the first of them.
    for (const int index : {0, 2, 4}) {
        EXPECT_EQ(list.LoadStage(index), nullptr) << index;
        EXPECT_EQ(list.transform().childCount(), 0);
        EXPECT_EQ(list.GetCurrentStage(), nullptr);
    }
    EXPECT_TRUE(log.Contains("no arena 4"));
    // Answers from the templates and not from what is loaded, as no stage is up at this point.
    EXPECT_TRUE(list.IsStageInfo(3));
    EXPECT_FALSE(list.IsStageInfo(4));

    StageInfo* town = list.LoadTownStage();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->GetPlayerSpawnZoneList(1).size(), 1u);
    list.ClearStage();
    EXPECT_EQ(list.transform().childCount(), 0);
}

}  // namespace
}  // namespace gemfall::test
