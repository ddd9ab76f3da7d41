#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "MainScene.h"
#include "ai/AICharacter.h"
#include "app/SceneBuilders.h"
#include "content/BrainBuilder.h"
#include "core/SceneObjectPool.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"
#include "data/TableManager.h"
#include "fighter/PlayCharacter.h"
#include "fighter/PlayCharacterAttribute.h"
#include "fighter/WeaponThrow.h"
#include "match/DropItem.h"
#include "match/Effect.h"
#include "match/EffectManager.h"
#include "match/FootPrint.h"
#include "match/ForwardingGamePlayView.h"
#include "match/GameConfig.h"
#include "match/GamePlayInfo.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "shell/GameManager.h"
#include "ui/UIManager.h"
#include "ui/match/UIHPInfo.h"
#include "ui/match/UIPlay.h"

namespace gemfall::test {
namespace {

// The match screen is the real HUD; the pop-ups answer as a player would who
// watches every advertisement and picks the first skill offered.
struct StepView final : ForwardingGamePlayView {
    UIPlay* hud = nullptr;
    int respawnOffers = 0;
    std::vector<std::pair<int, int>> nextSteps;
    std::optional<GameResultInfo> result;
    std::vector<int> rewardOffers;

    GamePlayView* Forward() const override { return hud; }
    void InitPlay() override {
        ForwardingGamePlayView::InitPlay();
        // The skill picker answers at once.
        if (PlayCharacter* my = GamePlayManager::instance()->GetMyCharacter()) {
            my->hud.IsShowSelectSkill = [] { return false; };
            my->hud.ShowSelectSkills = [](const std::vector<SkillType>& offer) {
                if (!offer.empty()) {
                    GamePlayManager::instance()->SelectMySkill(offer.front());
                }
            };
        }
    }
    void OpenRespawnOffer(int, int, std::function<void(int)> answer) override {
        ++respawnOffers;
        answer(1);
    }
    void OpenNextStep(int step, int stepCount) override { nextSteps.emplace_back(step, stepCount); }
    void OpenResult(const GameResultInfo& shown) override { result = shown; }
    void OpenRewardAdOffer(int type, std::function<void(int)> answer) override {
        rewardOffers.push_back(type);
        answer(1);
    }
};

// Everything the match lends out that must come home, as seen while a step
// runs: whatever was once in use is remembered, so a copy destroyed while
// lent shows up as well as one never given back.
class LentObjects {
public:
    void Look(const std::vector<std::unique_ptr<GameObject>>& roots) {
        for (const auto& root : roots) {
            Walk(*root);
        }
    }

    // What is not back where its pool keeps it, one line each, but for
    // `inUse`. Footprints fade by themselves and may be left out.
    std::vector<std::string> Missing(const GamePlayManager& match, const UIPlay& hud,
                                     const std::vector<ObjectRef<GameObject>>& inUse = {},
                                     bool withFootPrints = true) const {
        std::vector<std::string> missing;
        const auto note = [&](const char* kind, const ObjectRef<GameObject>& object,
                              const char* why) {
            if (std::find(inUse.begin(), inUse.end(), object) != inUse.end()) {
                return;
            }
            missing.push_back(std::string(kind) + " " +
                              (object ? object->name() : std::string("<destroyed>")) + ": " + why);
        };
        const SceneObjectPool* pool = SceneObjectPool::instance();
        for (const ObjectRef<GameObject>& item : pooled_) {
            if (!item) {
                note("pooled item", item, "destroyed while lent");
            } else if (item->activeSelf() || item->transform().parent() != &pool->transform()) {
                note("pooled item", item, "not returned");
            }
        }
        const EffectManager* effects = EffectManager::instance();
        for (const ObjectRef<GameObject>& item : effects_) {
            if (!item) {
                note("effect", item, "destroyed while lent");
                continue;
            }
            Effect* effect = item->GetComponent<Effect>();
            const auto list = effects->EffectPool.find(effect->effectType);
            const bool listed = list != effects->EffectPool.end() &&
                                std::find(list->second.begin(), list->second.end(),
                                          ObjectRef<Effect>(effect)) != list->second.end();
            if (item->activeSelf() || !listed) {
                note("effect", item, "not returned");
            }
        }
        for (const ObjectRef<GameObject>& item : withFootPrints ? footPrints_ : none_) {
            const bool listed = std::find(match.FootPrintList.begin(), match.FootPrintList.end(),
                                          item) != match.FootPrintList.end();
            if (!item) {
                note("footprint", item, "destroyed while lent");
            } else if (item->activeSelf() || !listed) {
                note("footprint", item, "not returned");
            }
        }
        for (const ObjectRef<GameObject>& item : bars_) {
            const ObjectRef<UIHPInfo> bar(item ? item->GetComponent<UIHPInfo>() : nullptr);
            const bool listed =
                std::find(hud.HPUIList.begin(), hud.HPUIList.end(), bar) != hud.HPUIList.end() ||
                std::find(hud.HPUITextList.begin(), hud.HPUITextList.end(), bar) !=
                    hud.HPUITextList.end();
            if (!item) {
                note("HP bar", item, "destroyed while lent");
            } else if (item->activeSelf() || !listed) {
                note("HP bar", item, "not returned");
            }
        }
        for (const ObjectRef<GameObject>& item : numbers_) {
            const bool listed = std::find(hud.DamageUIBlueList.begin(), hud.DamageUIBlueList.end(),
                                          item) != hud.DamageUIBlueList.end() ||
                                std::find(hud.DamageUIRedList.begin(), hud.DamageUIRedList.end(),
                                          item) != hud.DamageUIRedList.end();
            if (!item) {
                note("damage number", item, "destroyed while lent");
            } else if (item->activeSelf() || !listed) {
                note("damage number", item, "not returned");
            }
        }
        return missing;
    }

    // Kinds of lent things seen so far.
    int pooledSeen() const { return static_cast<int>(pooled_.size()); }
    int weaponsSeen() const { return weapons_; }
    int healItemsSeen() const { return healItems_; }
    int effectsSeen() const { return static_cast<int>(effects_.size()); }
    int footPrintsSeen() const { return static_cast<int>(footPrints_.size()); }
    int barsSeen() const { return static_cast<int>(bars_.size()); }
    int numbersSeen() const { return static_cast<int>(numbers_.size()); }

    std::string damageBlue;
    std::string damageRed;

private:
    static void Remember(std::vector<ObjectRef<GameObject>>& seen, GameObject& object) {
        const ObjectRef<GameObject> entry(&object);
        if (std::find(seen.begin(), seen.end(), entry) == seen.end()) {
            seen.push_back(entry);
        }
    }

    void Walk(GameObject& object) {
        // An effect may be lent and kept asleep by its holder, as a fighter
        // keeps its healing glow: a copy of the manager's that is not at home
        // is lent.
        if (Effect* effect = object.GetComponent<Effect>(); effect != nullptr) {
            const EffectManager& effects = *EffectManager::instance();
            bool copy = false;
            for (const ObjectRef<Effect>& original : effects.EffectList) {
                copy = copy || (original && original.Get() != effect &&
                                original->gameObject().name() == object.name());
            }
            if (copy && object.transform().parent() != &effects.transform()) {
                Remember(effects_, object);
            }
        }
        // Templates and pooled copies are asleep; only what is in use is active.
        if (!object.activeInHierarchy()) {
            return;
        }
        if (object.GetComponent<WeaponThrow>() != nullptr) {
            const std::size_t before = pooled_.size();
            Remember(pooled_, object);
            weapons_ += pooled_.size() > before ? 1 : 0;
        } else if (const DropItem* drop = object.GetComponent<DropItem>()) {
            const std::size_t before = pooled_.size();
            Remember(pooled_, object);
            healItems_ +=
                pooled_.size() > before && drop->GetItemType() == PlayItemType::heal ? 1 : 0;
        } else if (object.GetComponent<FootPrint>() != nullptr) {
            Remember(footPrints_, object);
        } else if (object.GetComponent<UIHPInfo>() != nullptr) {
            Remember(bars_, object);
        } else if (object.name() == damageBlue || object.name() == damageRed) {
            Remember(numbers_, object);
        }
        Transform& at = object.transform();
        for (int i = 0; i < at.childCount(); ++i) {
            Walk(at.GetChild(i).gameObject());
        }
    }

    std::vector<ObjectRef<GameObject>> pooled_;
    std::vector<ObjectRef<GameObject>> effects_;
    std::vector<ObjectRef<GameObject>> footPrints_;
    std::vector<ObjectRef<GameObject>> bars_;
    std::vector<ObjectRef<GameObject>> numbers_;
    std::vector<ObjectRef<GameObject>> none_;
    int weapons_ = 0;
    int healItems_ = 0;
};

EngineOptions SeededOptions(std::uint64_t seed) {
    EngineOptions options;
    options.seed = seed;
    return options;
}

// The main scene as the game builds it, with the shipped tables, stages,
// brains, weapons and effects, and the HUD as the match screen. Stage 1 is
// set to two short steps on real arenas: four fighters at once and eight over
// the first step, three and four over the second; the bots are of the lowest
// strength row, and the battle area closes in soon and fast so that a step
// lasts seconds rather than minutes.
class WholeStepTest : public EngineTest, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    // Game time a step may take before the test gives up on it.
    static constexpr int kStepFrameLimit = 60 * 150;

    WholeStepTest() : EngineTest(SeededOptions(GetParam())) {
        LoadIntoLobby(engine());

        TableManager& tables = TableManager::instance();
        savedStages_ = tables.StageList;
        savedEnemies_ = tables.EnemyAllocList;
        std::vector<TableStageInfo> rows;
        for (const auto& [map, atOnce, total] : {std::tuple{1, 4, 8}, std::tuple{2, 3, 4}}) {
            TableStageInfo row;
            row.StageNo = 1;
            row.MapIndex = map;
            row.EnemyCount = atOnce;
            row.TotalEnemyCount = total;
            rows.push_back(row);
        }
        tables.StageList.clear();
        tables.StageList.TryAdd(1, rows);
        tables.EnemyAllocList.clear();
        OrderedMap<int, std::vector<TableCharacterEnemyInfo>> steps;
        for (int step = 1; step <= 2; ++step) {
            TableCharacterEnemyInfo weakest;
            weakest.StageNo = 1;
            weakest.Step = step;
            weakest.CharacterLv = 1;
            weakest.PlayLv = 1;
            weakest.AIIndex = 1;
            steps.TryAdd(step, {weakest});
        }
        tables.EnemyAllocList.TryAdd(1, steps);

        for (const ObjectRef<GameObject>& arena : StageList::instance()->stageList) {
            if (StageInfo* info = arena ? arena->GetComponent<StageInfo>() : nullptr) {
                info->battleAreaStartTime = 2.0f;
                info->battleAreaSpeed = 8.0f;
                // It closes past its centre: in the end nobody stands inside.
                info->finishBattleAreaSize = -1.0f;
            }
        }
        // Every death that leaves enough fighters drops a healing item.
        GameConfig::instance()->hpItemDropProb = 100;

        match_ = GamePlayManager::instance();
        // The scene's own HUD, as the interface set it up.
        hud_ = UIManager::instance()->GetPlayUI();
        view_.hud = hud_;
        match_->view = &view_;
        lent_.damageBlue = hud_->DamageUIBlue->name();
        lent_.damageRed = hud_->DamageUIRed->name();
        match_->onCharacterDie = [this](PlayCharacter& dead, int killer) {
            deaths_.push_back({stepPlayed_, dead.GetPlayerIndex(), killer});
        };
        Step();
        idleRoutines_ = engine().routines().runningCount();
    }

    ~WholeStepTest() override {
        TableManager& tables = TableManager::instance();
        tables.StageList = savedStages_;
        tables.EnemyAllocList = savedEnemies_;
    }

    PlayCharacter& Player() { return *match_->GetMyCharacter(); }

    struct Death {
        int step;
        int victim;
        int killer;
    };
    int CountDeaths(const std::function<bool(const Death&)>& which) const {
        return static_cast<int>(std::count_if(deaths_.begin(), deaths_.end(), which));
    }

    // Frames until `done`, looking at what is lent out after each; false if
    // the limit came first.
    bool RunUntil(const std::function<bool()>& done, int frameLimit = kStepFrameLimit) {
        for (int i = 0; i < frameLimit; ++i) {
            if (done()) {
                return true;
            }
            Step();
            if (eachFrame_) {
                eachFrame_();
            }
            lent_.Look(engine().scenes().roots());
        }
        return done();
    }

    void Run(int frames) {
        RunUntil([] { return false; }, frames);
    }

    // The player's fighter without a weapon: it cannot hurt anyone.
    void DisarmThePlayer() {
        PlayCharacter& my = Player();
        my.modelSource = [source = my.modelSource](int no, Transform& parent) -> GameObject& {
            GameObject& model = source(no, parent);
            model.GetComponent<PlayCharacterAttribute>()->WeaponProjectile = {};
            return model;
        };
    }

    // The fighters in the running and under the bot container.
    // Bots in play: those still waiting to refill the step sleep.
    int BotObjects() const {
        const Transform& red = match_->CharacterRed->transform();
        int awake = 0;
        for (int i = 0; i < red.childCount(); ++i) {
            awake += red.GetChild(i).gameObject().activeSelf() ? 1 : 0;
        }
        return awake;
    }

    void ExpectEverythingBack(const char* when) {
        SCOPED_TRACE(when);
        const std::vector<std::string> missing = lent_.Missing(*match_, *hud_);
        EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first: " << missing[0];
        EXPECT_TRUE(match_->FootPrintAllocList.empty());
        EXPECT_TRUE(match_->createHPItemList.empty());
        EXPECT_TRUE(hud_->HPUIAllocList.empty());
        EXPECT_TRUE(hud_->HPUITextAllocList.empty());
        EXPECT_TRUE(hud_->DamageUIAllocList.empty());
    }

    // In the town only the player's own bar and healing glow are lent, and
    // the arena's last footprints are still fading.
    void ExpectOnlyThePlayersOwnOut() {
        std::vector<ObjectRef<GameObject>> own{
            ObjectRef<GameObject>(&Player().hpUI->gameObject()),
            ObjectRef<GameObject>(&Player().hpUIText->gameObject())};
        const std::function<void(Transform&)> glows = [&](Transform& at) {
            if (at.gameObject().GetComponent<Effect>() != nullptr) {
                own.emplace_back(&at.gameObject());
            }
            for (int i = 0; i < at.childCount(); ++i) {
                glows(at.GetChild(i));
            }
        };
        glows(Player().transform());
        const std::vector<std::string> missing = lent_.Missing(*match_, *hud_, own, false);
        EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first: " << missing[0];
        EXPECT_TRUE(match_->createHPItemList.empty());
        EXPECT_EQ(hud_->HPUIAllocList.size(), 1u);
        EXPECT_EQ(hud_->HPUITextAllocList.size(), 1u);
    }

    GamePlayManager* match_ = nullptr;
    UIPlay* hud_ = nullptr;
    StepView view_;
    LentObjects lent_;
    // What the test does to the fight after every frame.
    std::function<void()> eachFrame_;
    int idleRoutines_ = 0;
    // Every death the match was told of, in order, with the step played then
    // (monsters may still fall in the battle area after a clear).
    std::vector<Death> deaths_;
    int stepPlayed_ = 1;

private:
    ShippedDataFolder data_;
    OrderedMap<int, std::vector<TableStageInfo>> savedStages_;
    OrderedMap<int, OrderedMap<int, std::vector<TableCharacterEnemyInfo>>> savedEnemies_;
};

// The player's fighter, steered by a bot brain and untouchable, wins both
// steps: the bots fight, throw, pick up gems and healing items, level up and
// die in the battle area, and everything they used comes back.
TEST_P(WholeStepTest, TwoStepsClearedByAnUntouchablePlayerGiveEverythingBack) {
    GameManager::instance()->GamePlayStart(1);
    ASSERT_TRUE(BrainBuilder::AttachBrain(Player(), 1));
    eachFrame_ = [this] {
        if (match_->GetCurrentState() == GamePlayState::play) {
            Player().immortal = true;
        }
    };

    ASSERT_TRUE(RunUntil([&] { return !view_.nextSteps.empty(); }));
    EXPECT_EQ(match_->resultRank, (std::vector<int>{1}));
    // Everyone who entered but the player fell; a clear can come before the
    // last refills were due.
    const int entered = match_->activeCharacterCount;
    EXPECT_GE(entered, match_->gameInfo.startPlayerCount);
    EXPECT_LE(entered, match_->gameInfo.totalPlayerCount);
    EXPECT_EQ(match_->dieCharacterCount, entered - 1);
    EXPECT_EQ(view_.nextSteps, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(view_.respawnOffers, 0);
    EXPECT_EQ(CountDeaths([](const Death& d) { return d.victim == 0; }), 0);
    EXPECT_EQ(CountDeaths([](const Death& d) { return d.step == 1; }), entered - 1);
    // No refill joins the cleared step.
    Step(3 * kSecond);
    EXPECT_EQ(match_->activeCharacterCount, entered);
    const int firstKills = CountDeaths([](const Death& d) { return d.killer == 0; });
    EXPECT_EQ(match_->myKillCount, firstKills);
    EXPECT_EQ(Player().GetKillCount(), firstKills);
    ASSERT_EQ(match_->characterListLive.size(), 1u);
    EXPECT_EQ(match_->characterListLive.front().Get(), &Player().gameObject());
    EXPECT_GT(lent_.weaponsSeen(), 0) << "the fight threw weapons";
    EXPECT_GT(lent_.healItemsSeen(), 0) << "the first deaths dropped healing items";
    EXPECT_GT(lent_.footPrintsSeen(), 0);
    EXPECT_GT(lent_.effectsSeen(), 0);
    EXPECT_GT(lent_.barsSeen(), 0);

    // Through the town, with both of its offers taken, to the next step.
    match_->RunNextStep();
    ASSERT_TRUE(RunUntil(
        [&] { return match_->GetCurrentState() == GamePlayState::ready && Player().isReady; },
        120));
    ASSERT_TRUE(Player().hpUI && Player().hpUIText);
    ExpectOnlyThePlayersOwnOut();
    EXPECT_EQ(BotObjects(), 0) << "the step's bots are gone";
    match_->CheckHealer();
    match_->CheckAbility();
    EXPECT_EQ(view_.rewardOffers, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(Player().GetHP(), Player().GetHP(1.0f));
    EXPECT_FALSE(Player().skillList.empty()) << "the ability stand gave a skill";
    const auto skillsBefore = Player().skillList;
    stepPlayed_ = 2;
    match_->EnterNextStep();
    ASSERT_TRUE(RunUntil([&] { return match_->GetCurrentState() == GamePlayState::play; }, 300));
    EXPECT_EQ(match_->currentStageStep, 2);
    EXPECT_EQ(match_->characterListLive.size(), 3u);
    EXPECT_EQ(BotObjects(), 2);
    EXPECT_EQ(match_->dieCharacterCount, 0);
    // A bar for each fighter, the arena's monsters too, and none left over.
    EXPECT_EQ(hud_->HPUIAllocList.size(), match_->characterListAll.size());
    for (const auto& [skill, info] : skillsBefore) {
        EXPECT_EQ(Player().skillList.count(skill), 1u) << "skills last the whole stage";
    }

    ASSERT_TRUE(RunUntil([&] { return view_.result.has_value(); }));
    EXPECT_EQ(match_->resultRank, (std::vector<int>{1, 1}));
    EXPECT_EQ(view_.result->rank, 1);
    EXPECT_EQ(view_.result->killCount, CountDeaths([](const Death& d) { return d.killer == 0; }));
    EXPECT_EQ(match_->dieCharacterCount, CountDeaths([](const Death& d) { return d.step == 2; }));
    EXPECT_TRUE(GameManager::instance()->isVictory);

    // The autopilot goes, as no player's fighter in the lobby has a brain.
    Object::Destroy(Player().AICharacterIns->gameObject());
    Player().AICharacterIns = {};
    match_->ExitPlay();
    Run(90);
    ExpectEverythingBack("after the exit");
    EXPECT_EQ(BotObjects(), 0);
    EXPECT_TRUE(match_->characterListLive.empty());
    EXPECT_EQ(StageList::instance()->GetCurrentStage(), nullptr);
    EXPECT_EQ(engine().routines().runningCount(), idleRoutines_);
}

// The player's fighter has no weapon, stands where it was put and dies at
// the first blow; it takes the one respawn offered and dies again, and the
// step is lost at the place its deaths left it. The bots are healed every
// frame, so that however the fight goes the player falls first.
TEST_P(WholeStepTest, AStepLostByAnUnarmedPlayerGivesEverythingBack) {
    DisarmThePlayer();
    GameManager::instance()->GamePlayStart(1);
    eachFrame_ = [this] {
        PlayCharacter& my = Player();
        if (my.GetCurrentState() != PlayCharacter::CharacterState::die) {
            my.currentHP = std::min(my.currentHP, 1.0f);
        }
        for (const ObjectRef<GameObject>& entry : match_->characterListRed) {
            PlayCharacter* bot = entry ? entry->GetComponent<PlayCharacter>() : nullptr;
            if (bot != nullptr && bot->GetCurrentState() != PlayCharacter::CharacterState::die) {
                bot->currentHP = bot->hp + bot->HPAdd;
            }
        }
    };
    ASSERT_TRUE(RunUntil([&] { return view_.result.has_value(); }));
    EXPECT_EQ(view_.respawnOffers, 1);
    ASSERT_EQ(CountDeaths([](const Death& d) { return d.victim == 0; }), 2) << "respawned once";
    // The place is counted when the player falls for good.
    const auto mine = [](const Death& d) { return d.victim == 0; };
    const auto last = std::find_if(deaths_.rbegin(), deaths_.rend(), mine).base() - 1;
    const int deathsBeforeMine = static_cast<int>(
        std::count_if(deaths_.begin(), last, [](const Death& d) { return d.victim != 0; }));
    const int place = match_->gameInfo.totalPlayerCount - deathsBeforeMine;
    EXPECT_GE(place, 2);
    EXPECT_EQ(match_->myRank, place);
    EXPECT_EQ(match_->resultRank, (std::vector<int>{place}));
    EXPECT_EQ(view_.result->rank, place);
    EXPECT_EQ(CountDeaths([](const Death& d) { return d.killer == 0; }), 0) << "it is unarmed";
    EXPECT_EQ(view_.result->killCount, 0);
    EXPECT_EQ(match_->myKillCount, 0);
    EXPECT_TRUE(view_.nextSteps.empty());
    EXPECT_FALSE(GameManager::instance()->isVictory);
    EXPECT_GT(lent_.numbersSeen(), 0) << "the blows on the player showed their damage";
    EXPECT_GT(lent_.effectsSeen(), 0);

    match_->ExitPlay();
    Run(90);
    ExpectEverythingBack("after the exit");
    EXPECT_EQ(BotObjects(), 0) << "every bot is destroyed";
    EXPECT_TRUE(match_->characterListLive.empty());
    EXPECT_EQ(engine().routines().runningCount(), idleRoutines_);

    // The next match starts clean.
    GameManager::instance()->GamePlayStart(1);
    ASSERT_TRUE(RunUntil([&] { return match_->GetCurrentState() == GamePlayState::play; }, 300));
    EXPECT_EQ(match_->characterListLive.size(), 4u);
    EXPECT_EQ(BotObjects(), 3);
    EXPECT_EQ(hud_->HPUIAllocList.size(), match_->characterListAll.size());
    EXPECT_EQ(match_->resultRank, std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeStepTest, ::testing::Values(1u, 7u, 42u));

}  // namespace
}  // namespace gemfall::test
