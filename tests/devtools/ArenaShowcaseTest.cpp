#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/SceneBuilders.h"
#include "core/SceneObjectPool.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"
#include "devtools/ArenaShowcase.h"
#include "fighter/PlayCharacter.h"
#include "match/DropItem.h"
#include "match/Effect.h"
#include "match/EffectManager.h"
#include "match/FootPrint.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace gemfall::test {
namespace {

// The arena showcase as `gemfall --showcase arenaN` loads it, on the shipped
// stages and tables.
class ArenaShowcaseTest : public EngineTest {
protected:
    ArenaShowcaseTest() : previous_(CSVReader::GetDataFolder()) {
        CSVReader::SetDataFolder(ShippedAssets());
    }
    ~ArenaShowcaseTest() override { CSVReader::SetDataFolder(previous_); }

    ArenaShowcase& Load(const std::string& showcase) {
        RegisterScenes(engine().scenes(), showcase);
        engine().scenes().LoadNow(kShowcaseScene);
        Step(1);
        ArenaShowcase* fight = engine().components().FindActive<ArenaShowcase>();
        EXPECT_NE(fight, nullptr);
        return *fight;
    }

    // Whatever a pool holds is inactive, and whatever is in use is active.
    static void ExpectPoolsKeptApart(const ArenaShowcase& fight) {
        // The pool's copies stay under it when lent out; the inactive ones
        // are exactly those it holds.
        const SceneObjectPool& objects = *SceneObjectPool::instance();
        const Transform& pool = objects.transform();
        for (const char* name : {"Gem", "HPItem"}) {
            int inactive = 0;
            for (int i = 0; i < pool.childCount(); ++i) {
                const GameObject& child = pool.GetChild(i).gameObject();
                inactive += child.name() == name && !child.activeSelf() ? 1 : 0;
            }
            EXPECT_EQ(inactive, objects.GetHeldCount(name)) << name;
        }
        for (const auto& [type, copies] : EffectManager::instance()->EffectPool) {
            for (const ObjectRef<Effect>& copy : copies) {
                EXPECT_FALSE(copy->gameObject().activeSelf())
                    << "effect " << static_cast<int>(type);
            }
        }
        const GamePlayManager& match = *GamePlayManager::instance();
        for (const ObjectRef<GameObject>& print : match.FootPrintList) {
            EXPECT_FALSE(print->activeSelf());
        }
        for (const ObjectRef<GameObject>& print : match.FootPrintAllocList) {
            EXPECT_TRUE(print->activeSelf());
        }
        const auto inUse = [](const GameObject& item) {
            EXPECT_TRUE(item.activeSelf()) << item.name() << " is in use and back in the pool";
        };
        for (const ObjectRef<DropItem>& gem :
             StageList::instance()->GetCurrentStage()->dropItemList) {
            inUse(gem->gameObject());
        }
        for (const ObjectRef<GameObject>& item : match.createHPItemList) {
            inUse(*item);
        }
        for (const ObjectRef<PlayCharacter>& fighter : fight.GetFighters()) {
            for (const ObjectRef<GameObject>& item : fighter->getGemList) {
                inUse(*item);
            }
            for (const ObjectRef<GameObject>& weapon : fighter->throwWeaponList) {
                inUse(*weapon);
            }
        }
    }

private:
    std::filesystem::path previous_;
};

int GemsHeld(const ArenaShowcase& fight) {
    int gems = 0;
    for (const ObjectRef<PlayCharacter>& fighter : fight.GetFighters()) {
        gems += fighter->GetCurrentGemItemCount();
    }
    return gems;
}

// Half a minute of the fight on arena 1: the fighters walk, take gems, hurt
// and kill each other and come back blinking, all on the floor of the arena,
// and the pools get back all they lent once the fight is over.
TEST_F(ArenaShowcaseTest, TheFightGoesOnOnTheArenaAndThePoolsGetEverythingBack) {
    ArenaShowcase& fight = Load("arena1");
    ASSERT_EQ(fight.GetFighters().size(), 11u);
    const std::vector<int> models{1, 2, 3, 4, 5, 6, 7, 8, 101, 102, 103};
    for (std::size_t i = 0; i < models.size(); ++i) {
        EXPECT_EQ(fight.GetFighters()[i]->GetCharacterNo(), models[i]);
    }
    EXPECT_EQ(fight.GetFighters()[0]->GetTeamSide(), PlayerID::blue);
    EXPECT_EQ(fight.GetFighters()[0].Get(), GamePlayManager::instance()->GetMyCharacter());
    const int gemsAtStart = GemsHeld(fight);
    const std::uint32_t floors = LayerMask::GetMask({"Floor"});

    bool hurt = false;
    bool blinkingAfterRespawn = false;
    for (int second = 0; second < 30; ++second) {
        Step(60);
        SCOPED_TRACE("after " + std::to_string(second + 1) + " s");
        for (const ObjectRef<PlayCharacter>& entry : fight.GetFighters()) {
            const PlayCharacter& fighter = *entry;
            const glm::vec3 p = fighter.transform().position();
            RaycastHit hit;
            EXPECT_TRUE(Physics::Raycast(p + glm::vec3(0.0f, 0.5f, 0.0f), {0.0f, -1.0f, 0.0f}, 2.0f,
                                         floors, &hit))
                << fighter.gameObject().name() << " at " << p.x << ", " << p.z;
            EXPECT_NEAR(p.y, 0.0f, 0.2f) << fighter.gameObject().name();
            hurt = hurt || (fighter.GetHP() > 0.0f && fighter.GetHP() < fighter.hp);
        }
        blinkingAfterRespawn =
            blinkingAfterRespawn ||
            (fight.GetRespawnCount() > 0 &&
             std::any_of(fight.GetFighters().begin(), fight.GetFighters().end(),
                         [](const ObjectRef<PlayCharacter>& f) { return f->Immortal(); }));
        ExpectPoolsKeptApart(fight);
    }
    EXPECT_GT(GemsHeld(fight), gemsAtStart);
    EXPECT_TRUE(hurt);
    // Thrown weapons, not only the battle area, bring them down.
    int kills = 0;
    for (const ObjectRef<PlayCharacter>& fighter : fight.GetFighters()) {
        kills += fighter->GetKillCount();
    }
    EXPECT_GT(kills, 0);
    EXPECT_GE(fight.GetDeathCount(), 1);
    EXPECT_GE(fight.GetRespawnCount(), 1);
    EXPECT_TRUE(blinkingAfterRespawn);

    fight.EndFight();
    // Footprints fade for 5 s and then 2 s; the clouds are long gone by then.
    Step(8 * 60);
    ExpectPoolsKeptApart(fight);
    const GamePlayManager& match = *GamePlayManager::instance();
    EXPECT_TRUE(match.FootPrintAllocList.empty());
    EXPECT_GE(match.FootPrintList.size(),
              static_cast<std::size_t>(GamePlayManager::kFootPrintCount));
    std::vector<Effect*> playing;
    engine().components().FindAllActive(playing);
    EXPECT_TRUE(playing.empty());
}

// The showcase outlasts a match: once the battle area has stayed at its
// smallest for a while, it opens to its full size again.
TEST_F(ArenaShowcaseTest, TheBattleAreaOpensAgainAfterRestingAtItsSmallest) {
    ArenaShowcase& fight = Load("arena2");
    StageInfo& stage = *StageList::instance()->GetCurrentStage();
    stage.battleAreaSpeed = 20.0f;
    for (int frame = 0; frame < 3 * 60 && !stage.finishBattleAreaScale; ++frame) {
        Step(1);
    }
    ASSERT_TRUE(stage.finishBattleAreaScale);
    Step(static_cast<int>(fight.battleAreaRest * 60.0f) - 2);
    EXPECT_FLOAT_EQ(stage.battleAreaScale, stage.finishBattleAreaSize);
    Step(3);
    EXPECT_FALSE(stage.finishBattleAreaScale);
    EXPECT_GT(stage.battleAreaScale, stage.startBattleAreaSize - 1.0f);
}

// The town stays a look at the stage alone.
TEST_F(ArenaShowcaseTest, TheTownHasNoFight) {
    RegisterScenes(engine().scenes(), "town");
    engine().scenes().LoadNow(kShowcaseScene);
    Step(2);
    EXPECT_EQ(engine().components().FindActive<ArenaShowcase>(), nullptr);
    EXPECT_NE(StageList::instance()->GetCurrentStage(), nullptr);
}

}  // namespace
}  // namespace gemfall::test
