/*
 * Deals damage straight through Attacked and follows what comes of it: HP, flash, hit display,
 * kill credit, experience, levels and respawn. The return value tells the outcome, 0 for an
 * ignored hit, 1 for a hurt and 2 for a kill. DamageTest adds tuning and a level table to the
 * arena, and Join makes a fighter known to the match, which credit and live lists depend on.
 * Deaths reach the tests through the match's callback.
 */
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "FighterFixture.h"
#include "RecordingBrain.h"
#include "fighter/CharacterRenderer.h"
#include "fighter/SkillManager.h"
#include "match/GamePlayConfig.h"
#include "match/StageInfo.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/MeshRenderer.h"

namespace gemfall::test {
namespace {

using State = PlayCharacter::CharacterState;

// Equal to the threshold of level 2, so a single kill lifts a fresh player by exactly one level.
constexpr int kEnemyExp = 10;

// Fighters known to the match by index, the match tuning and an in-match
// level table: level 2 at 10 experience, 3 at 30, 4 at 60.
class DamageTest : public FighterTest {
protected:
    DamageTest() {
        // The base fixture has already saved and replaced its own tables and built the match. The
        // level table is not among them, so it is saved and restored here.
        TableManager& tables = TableManager::instance();
        savedLevels_ = tables.PlayLvExpList;
        tables.PlayLvExpList.clear();
        for (const auto& [lv, need] : {std::pair{1, 0}, {2, 10}, {3, 30}, {4, 60}}) {
            tables.PlayLvExpList.TryAdd(lv, need);
        }
        GamePlayConfig& config = GameObject::Create("PlayConfig").AddComponent<GamePlayConfig>();
        config.enemyExpInPlay = kEnemyExp;
        config.beginnerDamageReduce = 50.0f;
        // From stage 2 on the player takes full damage. Tests that want the beginner's reduction
        // have to set stage 1 themselves.
        match_->currentStageNo = 2;
        match_->onCharacterDie = [this](PlayCharacter& who, int enemy) {
            deaths_.emplace_back(&who, enemy);
        };
    }

    ~DamageTest() override { TableManager::instance().PlayLvExpList = savedLevels_; }

    PlayCharacter& Join(int playerIndex, glm::vec3 at, bool ready = true) {
        PlayCharacter& fighter = Spawn(playerIndex, at, true, ready);
        // A fighter from Spawn alone is unknown to the match. It goes into both lists because a
        // death takes it out of the live one, where a respawn puts it back.
        match_->characterListAll.emplace_back(&fighter.gameObject());
        match_->characterListLive.emplace_back(&fighter.gameObject());
        return fighter;
    }

    bool IsLive(PlayCharacter& fighter) const {
        const auto& live = match_->characterListLive;
        return std::find(live.begin(), live.end(), ObjectRef<GameObject>(&fighter.gameObject())) !=
               live.end();
    }

    // Each entry holds the fighter that died and the index of its killer, or -1 when no fighter
    // killed it.
    std::vector<std::pair<PlayCharacter*, int>> deaths_;

private:
    OrderedMap<int, int> savedLevels_;
};

TEST_F(DamageTest, DamageRules) {
    enum class Setup { none, protectedBySpawn, dead, paused };
    struct Case {
        const char* name;
        int victim;
        int stageNo;
        Setup setup;
        int result;
        float hpAfter;
    };
    // A hit of 30 leaves 70 of 100 HP. With the reduction of 50 percent on the first stage the
    // player loses only 15 and keeps 85, while a bot there gets no such help.
    const Case cases[] = {
        {"a bot on the first stage takes it all", 1, 1, Setup::none, 1, 70.0f},
        {"the player on the first stage takes half", 0, 1, Setup::none, 1, 85.0f},
        {"the player later takes it all", 0, 2, Setup::none, 1, 70.0f},
        {"spawn protection", 0, 2, Setup::protectedBySpawn, 0, 100.0f},
        {"already dead", 1, 2, Setup::dead, 0, 0.0f},
        {"paused for an advertisement", 1, 2, Setup::paused, 0, 100.0f},
    };
    for (const Case& c : cases) {
        // Stage and pause are set for every case, so nothing carries over from the one before.
        match_->currentStageNo = c.stageNo;
        match_->gamePauseShowAds = c.setup == Setup::paused;
        // Leaving the fighter unready is what keeps its spawn protection on.
        PlayCharacter& victim =
            Spawn(c.victim, {0.0f, 0.0f, 0.0f}, true, c.setup != Setup::protectedBySpawn);
        if (c.setup == Setup::dead) {
            // The first blow takes far more than 100 HP, and HP ends at 0 and not below. Index 3
            // belongs to no fighter in this test, so a hit works without a known attacker.
            ASSERT_EQ(victim.Attacked(3, 500.0f, false, true, true), 2) << c.name;
        }
        EXPECT_EQ(victim.Attacked(3, 30.0f, false, true, true), c.result) << c.name;
        EXPECT_FLOAT_EQ(victim.GetHP(), c.hpAfter) << c.name;
        // The victim is removed and a frame is stepped before the next case, which spawns its own
        // victim on the same spot.
        Object::Destroy(victim.gameObject());
        Step(1);
    }
}

TEST_F(DamageTest, AHitCancelsABrainsAttackEvenWhenProtectionIgnoresIt) {
    PlayCharacter& bot = Join(1, {0.0f, 0.0f, 0.0f});
    RecordingBrain& brain = RecordingBrain::Attach(bot);
    const int& cancels = brain.cancels;
    bot.Attack({5.0f, 0.0f, 0.0f});
    ASSERT_EQ(bot.GetCurrentState(), State::attack);
    bot.immortal = true;
    // The hit is ignored and yet the attack is cancelled, so the cancelling must happen before
    // protection is looked at.
    EXPECT_EQ(bot.Attacked(0, 10.0f, false, true, true), 0);
    EXPECT_EQ(cancels, 1);
    bot.immortal = false;
    // With no attack under way the next hit hurts as usual but has nothing to cancel, and the
    // count stays at 1.
    bot.currentState = State::none;
    EXPECT_EQ(bot.Attacked(0, 10.0f, false, true, true), 1);
    EXPECT_EQ(cancels, 1);
}

// Every renderer the model's look covers, with the material it had.
std::vector<std::pair<MeshRenderer*, std::shared_ptr<Material>>> Looks(PlayCharacter& fighter) {
    std::vector<std::pair<MeshRenderer*, std::shared_ptr<Material>>> looks;
    for (const CharacterRenderer::MaterialInfo& info : fighter.GetCharacterRenderer()->matList) {
        // The shared pointer is kept, so later checks compare the material's identity and would
        // notice an equal-looking copy.
        looks.emplace_back(info.renderer.Get(), info.renderer->material());
    }
    return looks;
}

TEST_F(DamageTest, AHitFlashesTheFighterWhiteAndItsOwnLookComesBack) {
    const GamePlayConfig& config = *GamePlayConfig::instance();
    PlayCharacter& bot = Join(1, {0.0f, 0.0f, 0.0f});
    Step(1);
    const auto looks = Looks(bot);
    ASSERT_GT(looks.size(), 2u);
    ASSERT_EQ(bot.Attacked(0, 10.0f, false, true, true), 1);
    for (const auto& [renderer, own] : looks) {
        EXPECT_EQ(renderer->flash, glm::vec4(1.0f, 1.0f, 1.0f, config.hitFlashStrength));
        EXPECT_EQ(renderer->material(), own) << "the flash needs no material of its own";
    }
    // A hit-stop holds the flash where it is.
    Time::SetTimeScale(0.0f);
    Step(5);
    EXPECT_FLOAT_EQ(looks[0].first->flash.a, config.hitFlashStrength);
    Time::SetTimeScale(1.0f);
    // Half the flash time, converted at 60 frames a second, should find the flash between full
    // strength and nothing.
    Step(static_cast<int>(config.hitFlashTime * 60.0f) / 2);
    EXPECT_GT(looks[0].first->flash.a, 0.0f);
    EXPECT_LT(looks[0].first->flash.a, config.hitFlashStrength);
    // Together with the half before, this is one and a half times the flash time, well past its
    // end.
    Step(static_cast<int>(config.hitFlashTime * 60.0f));
    EXPECT_FALSE(bot.GetCharacterRenderer()->IsFlashing());
    for (const auto& [renderer, own] : looks) {
        EXPECT_EQ(renderer->flash.a, 0.0f);
        EXPECT_EQ(renderer->material(), own);
    }

    // A model put away mid-flash comes back clean.
    ASSERT_EQ(bot.Attacked(0, 10.0f, false, true, true), 1);
    // Switching the model off in the middle of a flash must end it, or the fighter would come back
    // still white.
    bot.CharacterIns->SetActive(false);
    bot.CharacterIns->SetActive(true);
    for (const auto& [renderer, own] : looks) {
        EXPECT_EQ(renderer->flash.a, 0.0f);
    }
}

TEST_F(DamageTest, AKillByThePlayerCreditsItAndShowsTheHit) {
    PlayCharacter& player = Join(0, {0.0f, 0.0f, 0.0f});
    PlayCharacter& bot = Join(1, {4.0f, 0.0f, 0.0f});
    std::vector<int> hits;
    std::vector<std::tuple<int, PlayerID, bool>> numbers;
    glm::vec3 numberAt{0.0f};
    int killsShown = -1;
    int shakes = 0;
    // The callbacks are hung on the player alone, so they see the hits it deals as well as the
    // ones it takes. They write to locals of the test by reference.
    player.hud.SetHit = [&](int kind) { hits.push_back(kind); };
    player.hud.SetDamageUI = [&](int amount, const glm::vec3& at, PlayerID team, bool critical) {
        numbers.emplace_back(amount, team, critical);
        numberAt = at;
    };
    player.hud.SetKillCount = [&](int kills) { killsShown = kills; };
    player.cameraShake = [&] { ++shakes; };
    RecordingBrain& brain = RecordingBrain::Attach(bot);

    // The number shown is cut down to 60, not rounded to 61. The bot keeps 39.3 HP.
    EXPECT_EQ(bot.Attacked(0, 60.7f, false, true, true), 1);
    const glm::vec3 offset = numberAt - bot.transform().position();
    EXPECT_LE(std::abs(offset.x), 0.5f);
    // The number starts at the head of the fighter hit, not above its name.
    EXPECT_GE(offset.y, PlayCharacter::kDamageNumberLift);
    EXPECT_LE(offset.y, PlayCharacter::kDamageNumberLift + 0.5f);
    // The next hit of 60 is more than the bot has left, but the number still shows the full blow.
    // The third argument marks it as critical, which comes back as the last part of the tuple.
    EXPECT_EQ(bot.Attacked(0, 60.0f, true, true, true), 2);

    // The kinds match the return values: 1 for a hit and 2 for the one that kills.
    EXPECT_EQ(hits, (std::vector<int>{1, 2}));
    EXPECT_EQ(numbers, (std::vector<std::tuple<int, PlayerID, bool>>{{60, PlayerID::blue, false},
                                                                     {60, PlayerID::blue, true}}));
    // The camera shakes only when the player itself is hit, as the last part of the test shows.
    EXPECT_EQ(shakes, 0);
    EXPECT_EQ(bot.GetCurrentState(), State::die);
    EXPECT_FLOAT_EQ(bot.GetHP(), 0.0f);
    EXPECT_EQ(brain.enables, std::vector<bool>{false});
    EXPECT_FALSE(bot.CharacterIns->activeSelf());
    EXPECT_FALSE(bot.gameObject().GetComponent<CharacterController>()->enabled());
    EXPECT_FALSE(IsLive(bot));
    EXPECT_EQ(deaths_, (std::vector<std::pair<PlayCharacter*, int>>{{&bot, 0}}));
    EXPECT_EQ(player.GetKillCount(), 1);
    EXPECT_EQ(killsShown, 1);
    EXPECT_EQ(player.exp, kEnemyExp);
    // A body takes no more damage, so neither the kill nor its experience can be earned twice.
    EXPECT_EQ(bot.Attacked(0, 10.0f, false, true, true), 0);

    // A bot's kill of the player gives the bot the kill and no experience;
    // the player sees a red number and shakes.
    EXPECT_EQ(player.Attacked(1, 200.0f, false, true, true), 2);
    EXPECT_EQ(shakes, 1);
    EXPECT_EQ(numbers.back(), (std::tuple<int, PlayerID, bool>{200, PlayerID::red, false}));
    EXPECT_EQ(bot.GetKillCount(), 1);
    EXPECT_EQ(bot.exp, 0);
}

TEST_F(DamageTest, TheBattleAreaKillsWithNoCredit) {
    StageInfo& stage = GameObject::Create("Stage").AddComponent<StageInfo>();
    stage.startBattleAreaScale = true;
    stage.battleAreaScale = 5.0f;
    PlayCharacter& player = Join(0, {0.0f, 0.0f, 0.0f});
    PlayCharacter& bot = Join(1, {8.0f, 0.0f, 0.0f});
    player.stage = &stage;
    bot.stage = &stage;
    int markers = 0;
    player.hud.SetHit = [&](int) { ++markers; };
    player.hud.SetDamageUI = [&](int, const glm::vec3&, PlayerID, bool) { ++markers; };
    // The area deals 50 at a time: the first hit leaves 10 HP and the second, about a second in,
    // kills. Seventy frames cover both.
    bot.currentHP = 60.0f;
    bot.Ready(false);

    Step(70);
    EXPECT_EQ(bot.GetCurrentState(), State::die);
    EXPECT_EQ(deaths_, (std::vector<std::pair<PlayCharacter*, int>>{{&bot, -1}}));
    EXPECT_EQ(player.GetKillCount(), 0);
    EXPECT_EQ(bot.GetKillCount(), 0);
    // Damage from the area is nobody's hit, so the player gets neither a marker nor a number for
    // it.
    EXPECT_EQ(markers, 0);
    // Two more checks would fall into this second; a bot already dead must not be reported again.
    Step(60);
    EXPECT_EQ(deaths_.size(), 1u);
}

TEST_F(DamageTest, ExperienceRaisesTheLevelAtTheTableThresholds) {
    PlayCharacter& player = Join(0, {0.0f, 0.0f, 0.0f});
    PlayCharacter& bot = Join(1, {4.0f, 0.0f, 0.0f});
    int shownLevel = 1;
    float gauge = -1.0f;
    int offersShown = 0;
    int messages = 0;
    bool offerOnScreen = false;
    GameObject::Create("Skills").AddComponent<SkillManager>();
    player.hud.SetPlayLv = [&](int lv) { shownLevel = lv; };
    player.hud.SetPlayExpGauge = [&](float g) { gauge = g; };
    // The test never takes a card, so once shown the offer stays on screen and later ones have to
    // wait in the queue.
    player.hud.IsShowSelectSkill = [&] { return offerOnScreen; };
    player.hud.ShowSelectSkills = [&](const std::vector<SkillType>& offer) {
        EXPECT_EQ(offer.size(), 3u);
        ++offersShown;
        offerOnScreen = true;
    };
    player.hud.SetLvupMessage = [&] { ++messages; };

    // One kill brings 10 experience, exactly the threshold of level 2, so the gauge towards level
    // 3 starts from empty.
    player.Killed(bot);
    EXPECT_EQ(player.GetLv(), 2);
    EXPECT_EQ(shownLevel, 2);
    EXPECT_FLOAT_EQ(gauge, 0.0f);
    EXPECT_EQ(offersShown, 1);
    // The level-2 bonus of the tables.
    EXPECT_FLOAT_EQ(player.hp, 120.0f);
    // The bonus raises current HP along with the maximum, from 100 to 120.
    EXPECT_FLOAT_EQ(player.GetHP(), 120.0f);

    // At 20 experience the gauge is (20 - 10) / (30 - 10) = 0.5 and the level stays. At 65 the
    // thresholds 30 and 60 are both passed, with one message for the two levels. At 100 there is
    // nothing left to gain.
    struct Case {
        int exp;
        int level;
        float gauge;
        std::size_t queued;
        int messages;
    };
    // Cumulative: two levels at once give one queued offer; past the last
    // level the gauge stays full.
    const Case cases[] = {
        {20, 2, 0.5f, 0u, 1},
        {65, 4, 1.0f, 1u, 2},
        {100, 4, 1.0f, 1u, 2},
    };
    for (const Case& c : cases) {
        // The total is set directly and the level worked out again from it, so no kills are needed
        // to reach it.
        player.exp = c.exp;
        player.SetPlayLvExp();
        EXPECT_EQ(player.GetLv(), c.level) << c.exp;
        EXPECT_EQ(shownLevel, c.level) << c.exp;
        EXPECT_FLOAT_EQ(gauge, c.gauge) << c.exp;
        EXPECT_EQ(player.selectSkillList.size(), c.queued) << c.exp;
        EXPECT_EQ(messages, c.messages) << c.exp;
    }
    EXPECT_EQ(offersShown, 1);
}

TEST_F(DamageTest, RespawnRestoresTheFighterWithProtection) {
    StageInfo& stage = GameObject::Create("Stage").AddComponent<StageInfo>();
    stage.startBattleAreaScale = true;
    stage.battleAreaScale = 20.0f;
    PlayCharacter& player = Join(0, {6.0f, 0.0f, 0.0f});
    player.stage = &stage;
    // A bonus gathered before death; the respawn must drop it, which the damage of 10 further down
    // confirms.
    player.damageAdd = 5.0f;
    ASSERT_EQ(player.Attacked(1, 500.0f, false, true, true), 2);

    // Outside play the offer does nothing.
    player.StartRoutine(player.WaitRespawn());
    EXPECT_EQ(player.GetCurrentState(), State::die);

    match_->currentState = GamePlayState::play;
    // No frame is stepped before the checks, so the routine must do its restoring at once when
    // started, before its first wait.
    player.StartRoutine(player.WaitRespawn());
    EXPECT_EQ(player.GetCurrentState(), State::none);
    EXPECT_FLOAT_EQ(player.GetHP(), 100.0f);
    EXPECT_FLOAT_EQ(player.GetDamage(), 10.0f);
    EXPECT_TRUE(player.CharacterIns->activeSelf());
    EXPECT_TRUE(player.gameObject().GetComponent<CharacterController>()->enabled());
    EXPECT_TRUE(IsLive(player));
    // The player died 6 units out, so it has been moved and not merely revived where it fell.
    EXPECT_LT(glm::distance(player.transform().position(), stage.GetBattleAreaCenterPos()), 1e-4f);
    EXPECT_TRUE(player.Immortal());
    EXPECT_EQ(player.Attacked(1, 30.0f, false, true, true), 0);

    // Two hundred frames are a little over three seconds, long enough for the protection to run
    // out.
    Step(200);
    EXPECT_FALSE(player.Immortal());
    EXPECT_EQ(player.Attacked(1, 30.0f, false, true, true), 1);
    EXPECT_FLOAT_EQ(player.GetHP(), 70.0f);
}

}  // namespace
}  // namespace gemfall::test
