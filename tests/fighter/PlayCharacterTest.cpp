/*
 * Checks how a fighter is built from the tables, protected after spawning, reset, and emptied of
 * borrowed objects, and how its clips are prepared. Most tests take a ready fighter from Spawn;
 * those for the bot's level and for the monster go through the steps by hand: give the info,
 * build, reset, show, ready. Time moves only with Step, at 60 steps to the second. The protection
 * tests judge by the materials on the model's renderers as well as by Immortal, since the blink
 * swaps those while the fighter stays protected.
 */
#include "FighterFixture.h"
#include "RecordingBrain.h"
#include "core/SceneObjectPool.h"
#include "fighter/CharacterAnimation.h"
#include "fighter/CharacterRenderer.h"
#include "fighter/NPCCharacter.h"
#include "match/GamePlayConfig.h"
#include "platform/render/Animation.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/MeshRenderer.h"

namespace gemfall::test {
namespace {

using State = PlayCharacter::CharacterState;

// Every mesh renderer under the model, with whether it shows the protection.
int CountProtected(const GameObject& node, const std::shared_ptr<Material>& protection,
                   int* total) {
    int count = 0;
    if (const MeshRenderer* renderer = node.GetComponent<MeshRenderer>()) {
        // Adds to the caller's total without clearing it first, so that the recursion can sum over
        // the whole tree. A caller that reads the total has to set it to zero before each count.
        ++*total;
        count += renderer->material() == protection ? 1 : 0;
    }
    const Transform& t = node.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        count += CountProtected(t.GetChild(i).gameObject(), protection, total);
    }
    return count;
}

TEST_F(FighterTest, StatsComeFromTheTablesAndABotsLevel) {
    // Has to exist before the spawn, as the player's starting gems are taken from it while the
    // fighter is built.
    GameObject::Create("Config").AddComponent<GamePlayConfig>().playerGemAmount = 3;
    PlayCharacter& player = Spawn(0, {0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(player.hp, 100.0f);
    EXPECT_FLOAT_EQ(player.GetHP(), 100.0f);
    EXPECT_FLOAT_EQ(player.GetDamage(), 10.0f);
    EXPECT_FLOAT_EQ(player.currentSpeed, kSpeed);
    EXPECT_EQ(player.currentGemItemCount, 3);
    EXPECT_EQ(player.gameObject().layer(), LayerMask::NameToLayer("CharacterNormal"));
    EXPECT_FALSE(player.moveTarget);
    EXPECT_FLOAT_EQ(player.GetAttackDistance(), 8.0f);
    EXPECT_TRUE(player.IsDetectable());

    // A bot starting at in-match level 2 gets that level's bonus once; its
    // skill bonuses made while building are gone once it is ready.
    GameObject& object = Object::Instantiate(*fighterTemplate_);
    object.SetActive(true);
    auto& bot = *object.GetComponent<PlayCharacter>();
    auto info = std::make_shared<GamePlayCharacterInfo>();
    info->playerIndex = 1;
    info->team = PlayerID::red;
    info->characterNo = 1;
    info->abilityInfo.CharacterLv = 1;
    info->abilityInfo.PlayLv = 2;
    // Skills given in the info are applied while the bot is built and do not count as picks, which
    // is why skillList is expected to be empty below.
    info->abilityInfo.Skill[0] = static_cast<int>(SkillType::increaseMaxHP);
    info->abilityInfo.SkillLv[0] = 2;
    info->abilityInfo.Skill[1] = static_cast<int>(SkillType::moveSpeed);
    info->abilityInfo.SkillLv[1] = 1;
    info->abilityInfo.Skill[2] = static_cast<int>(SkillType::reloadSpeed);
    info->abilityInfo.SkillLv[2] = 1;
    bot.SetCharacterInfo(info);
    bot.CreateCharacter(true);
    EXPECT_EQ(bot.level, 2);
    // The level bonus is added to the table values once: 100 + 20 HP, 10 + 2 damage and one more
    // speed. A second application would show as 140 HP.
    EXPECT_FLOAT_EQ(bot.hp, 120.0f);
    EXPECT_FLOAT_EQ(bot.damage, 12.0f);
    EXPECT_FLOAT_EQ(bot.speed, kSpeed + 1.0f);
    // 30 % more of 120 HP, 20 % more speed; the reload stays doubled.
    EXPECT_FLOAT_EQ(bot.HPAdd, 36.0f);
    EXPECT_FLOAT_EQ(bot.addSpeed, (kSpeed + 1.0f) * 0.2f);
    EXPECT_FLOAT_EQ(bot.weaponAbility->reloadSpeedPer, 200.0f);
    EXPECT_TRUE(bot.skillList.empty());
    EXPECT_TRUE(bot.moveTarget);
    bot.ResetCharacter(true);
    bot.Show();
    bot.Ready(true);
    // Ready drops the added HP and speed, yet the percentages on weaponAbility stay, so hpPer
    // still reads 130 while HPAdd is back to 0.
    EXPECT_FLOAT_EQ(bot.HPAdd, 0.0f);
    EXPECT_FLOAT_EQ(bot.addSpeed, 0.0f);
    EXPECT_FLOAT_EQ(bot.GetHP(), 120.0f);
    EXPECT_FLOAT_EQ(bot.currentSpeed, kSpeed + 1.0f);
    EXPECT_FLOAT_EQ(bot.GetHPAI(), 120.0f);
    EXPECT_FLOAT_EQ(bot.weaponAbility->hpPer, 130.0f);
    EXPECT_FLOAT_EQ(bot.weaponAbility->reloadSpeedPer, 200.0f);
    bot.HPAdd = 40.0f;
    // With 40 HP added the maximum is 160 while current HP is still 120. The 90 matches that share
    // carried over to the base, 120 * 120 / 160, and the call with 0.5 gives half of the maximum,
    // 80.
    EXPECT_FLOAT_EQ(bot.GetHPAI(), 90.0f);
    EXPECT_FLOAT_EQ(bot.GetHP(0.5f), 80.0f);
}

TEST_F(FighterTest, MonsterTakesItsOwnNumbersAndModel) {
    GameObject& object = Object::Instantiate(builder_.BuildTemplate(102));
    object.SetActive(true);
    auto* monster = object.GetComponent<NPCCharacter>();
    ASSERT_NE(monster, nullptr);
    // These are set on the component before SetNPCCharacterInfo, which builds the monster from
    // them.
    monster->NPC_hp = 250.0f;
    monster->NPC_speed = 2.0f;
    monster->NPC_dieDropAmount = 4;
    monster->SetNPCCharacterInfo(9);
    EXPECT_EQ(monster->GetTeamSide(), PlayerID::npc);
    EXPECT_EQ(monster->GetPlayerIndex(), 9);
    EXPECT_EQ(monster->GetCharacterNo(), 102);
    EXPECT_EQ(monster->GetCurrentGemItemCount(), 4);
    EXPECT_FALSE(monster->characterInfo->heightLock);
    ASSERT_NE(monster->CharacterIns.Get(), nullptr);
    EXPECT_FLOAT_EQ(monster->controller->height, 1.2f);
    monster->ResetCharacter(true);
    monster->Show();
    monster->Ready(true);
    EXPECT_FLOAT_EQ(monster->GetHP(), 250.0f);
    Step(1);
    monster->OnMove({0.0f, 0.0f, 1.0f});
    Step(60);
    // One second at speed 2 covers 2 units. The margin of 0.1 is worth three steps of movement.
    EXPECT_NEAR(monster->transform().position().z, 2.0f, 0.1f);
}

TEST_F(FighterTest, ClearAndDisablingGiveBorrowedObjectsBackToThePool) {
    SceneObjectPool& pool = GameObject::Create("Pool").AddComponent<SceneObjectPool>();
    GameObject& weaponTemplate = GameObject::Create("Knife");
    weaponTemplate.SetActive(false);
    GameObject& gemTemplate = GameObject::Create("Gem");
    gemTemplate.SetActive(false);
    PlayCharacter& fighter = Spawn(1, {0.0f, 0.0f, 0.0f});
    // Taken from the pool and entered in the fighter's lists by hand, as though it had thrown a
    // weapon and been given a gem.
    fighter.throwWeaponList.emplace_back(pool.GetItem(weaponTemplate));
    fighter.getGemList.emplace_back(pool.GetItem(gemTemplate));
    Step(1);

    fighter.Clear();
    EXPECT_TRUE(fighter.throwWeaponList.empty());
    EXPECT_EQ(pool.GetHeldCount("Knife"), 1);
    // Clear hands back thrown weapons only. Gems stay out until the fighter is disabled, so the
    // two counts change at different moments.
    EXPECT_EQ(pool.GetHeldCount("Gem"), 0);

    fighter.gameObject().SetActive(false);
    EXPECT_TRUE(fighter.getGemList.empty());
    EXPECT_EQ(pool.GetHeldCount("Gem"), 1);
}

TEST_F(FighterTest, MissingTableRowsLeaveTheStatsAlone) {
    // Emptied before the spawn, since the stats are read while the fighter is built. Without a row
    // the build still completes, with stats of zero and level 1.
    TableManager::instance().CharacterAbilityList.clear();
    PlayCharacter& fighter = Spawn(1, {0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(fighter.hp, 0.0f);
    EXPECT_FLOAT_EQ(fighter.speed, 0.0f);
    EXPECT_EQ(fighter.level, 1);
}

TEST_F(FighterTest, SpawnProtectionBlinksAndEndsWithReady) {
    // With false as the last argument the fighter comes back still under spawn protection, so the
    // test can call Ready itself.
    PlayCharacter& player = Spawn(0, {0.0f, 0.0f, 0.0f}, true, false);
    EXPECT_TRUE(player.Immortal());
    int total = 0;
    bool sawProtected = false;
    bool sawUnprotected = false;
    for (int i = 0; i < 30; ++i) {
        Step(1);
        total = 0;
        const int shown = CountProtected(*player.CharacterIns.Get(), protection_, &total);
        // Either all renderers show the protection or none does. Asking for a total above zero
        // keeps an empty model from counting as protected.
        sawProtected |= shown == total && total > 0;
        sawUnprotected |= shown == 0;
    }
    EXPECT_TRUE(sawProtected);
    EXPECT_TRUE(sawUnprotected);
    EXPECT_TRUE(player.Immortal());

    // Whatever the blink showed, the fighter plays unprotected.
    for (int i = 0; i < 12 && CountProtected(*player.CharacterIns.Get(), protection_, &total) == 0;
         ++i) {
        Step(1);
    }
    ASSERT_GT(CountProtected(*player.CharacterIns.Get(), protection_, &total), 0);
    player.Ready(false);
    EXPECT_FALSE(player.Immortal());
    total = 0;
    EXPECT_EQ(CountProtected(*player.CharacterIns.Get(), protection_, &total), 0);
    // Another second makes sure that the blink was stopped and does not bring the protection back
    // later.
    Step(60);
    EXPECT_EQ(CountProtected(*player.CharacterIns.Get(), protection_, &total), 0);
    EXPECT_FALSE(player.Immortal());
}

TEST_F(FighterTest, SpawnProtectionRunsOutAfterThreeSeconds) {
    PlayCharacter& player = Spawn(0, {0.0f, 0.0f, 0.0f}, true, false);
    PlayCharacter& bot = Spawn(1, {4.0f, 0.0f, 0.0f}, true, false);
    // Spawned in the same way, but a bot gets no spawn protection.
    EXPECT_FALSE(bot.Immortal());
    // 170 steps lie just short of the three seconds, which are 180 steps, and the next 20 go just
    // past them.
    Step(170);
    EXPECT_TRUE(player.Immortal());
    Step(20);
    EXPECT_FALSE(player.Immortal());
    int total = 0;
    EXPECT_EQ(CountProtected(*player.CharacterIns.Get(), protection_, &total), 0);
    // Shows that the zero above was counted on a model that does have renderers.
    EXPECT_GT(total, 0);
}

TEST_F(FighterTest, SetImmortalSwapsAndRestoresTheModelsOwnMaterials) {
    PlayCharacter& fighter = Spawn(1, {0.0f, 0.0f, 0.0f});
    GameObject& model = *fighter.CharacterIns.Get();
    // A shadow keeps its own look.
    auto shadowMaterial = std::make_shared<Material>();
    GameObject& shadow = GameObject::Create("Shadow", &model.transform());
    shadow.AddComponent<MeshRenderer>(nullptr, shadowMaterial);
    Step(1);

    std::vector<std::pair<MeshRenderer*, std::shared_ptr<Material>>> before;
    // A lambda cannot call itself by name, so it is handed to itself as the first argument to walk
    // down the tree.
    const auto collect = [&](auto&& self, GameObject& node) -> void {
        if (MeshRenderer* renderer = node.GetComponent<MeshRenderer>()) {
            before.emplace_back(renderer, renderer->material());
        }
        for (int i = 0; i < node.transform().childCount(); ++i) {
            self(self, node.transform().GetChild(i).gameObject());
        }
    };
    collect(collect, model);
    // The shadow is one of these, so at least two more have to belong to the model for the swap to
    // be tested on several meshes.
    ASSERT_GT(before.size(), 2u);

    CharacterRenderer& renderer = *fighter.GetCharacterRenderer();
    renderer.SetImmortal(protection_);
    for (const auto& [mesh, own] : before) {
        EXPECT_EQ(mesh->material(), mesh == shadow.GetComponent<MeshRenderer>() ? own : protection_)
            << mesh->gameObject().name();
    }
    // Null ends the swap. Each renderer has to get back its own material, not one shared by all,
    // so the check goes mesh by mesh.
    renderer.SetImmortal(nullptr);
    for (const auto& [mesh, own] : before) {
        EXPECT_EQ(mesh->material(), own) << mesh->gameObject().name();
    }
}

TEST_F(FighterTest, StopAndSetAIPauseReturnToStanding) {
    PlayCharacter& bot = Spawn(1, {0.0f, 0.0f, 0.0f});
    RecordingBrain& brain = RecordingBrain::Attach(bot);
    Step(1);
    bot.OnMove({0.0f, 0.0f, 1.0f});
    // The bot is moving and attacking before the pause, so the checks below see a state that
    // really had to be reset.
    bot.Attack({0.0f, 0.0f, 4.0f});
    bot.SetAIPause(true);
    EXPECT_EQ(bot.currentState, State::none);
    EXPECT_EQ(bot.currentMoveState, PlayCharacter::CharacterMoveState::stand);
    EXPECT_FALSE(bot.attackNow);
    EXPECT_FALSE(bot.attackTry);
    // The brain is told of the pause exactly once, even though the bot was busy.
    EXPECT_EQ(brain.pauses, std::vector<bool>{true});
    bot.Stop();
    EXPECT_FALSE(bot.isReady);
}

int CountEvents(const AnimationClip& clip, std::string_view name) {
    int count = 0;
    for (const AnimationEvent& event : clip.events) {
        count += event.functionName == name ? 1 : 0;
    }
    return count;
}

TEST_F(FighterTest, EveryClipEndsWithExactlyOneEndEvent) {
    auto plain = std::make_shared<AnimationClip>();
    plain->name = "plain";
    plain->length = 0.8f;
    auto ended = std::make_shared<AnimationClip>();
    ended->name = "ended";
    ended->length = 0.6f;
    // This clip already has its end event, well before its length of 0.6. It must keep that one
    // and get no second event at the end.
    ended->AddEvent(0.2f, "OnAnimEnd");

    GameObject& model = GameObject::Create("Model");
    model.SetActive(false);
    model.AddComponent<Animation>();
    auto& clips = model.AddComponent<CharacterAnimation>();
    // Filled in while the model is inactive, so the clips are in place when switching it on
    // prepares them. The empty slot must keep its position, because clips are played by index.
    clips.animation = {plain, nullptr, ended};
    model.SetActive(true);

    ASSERT_EQ(clips.animList.size(), 3u);
    EXPECT_EQ(clips.animList[1], nullptr);
    ASSERT_EQ(CountEvents(*clips.animList[0], "OnAnimEnd"), 1);
    EXPECT_FLOAT_EQ(clips.animList[0]->events.back().time, 0.8f);
    EXPECT_EQ(CountEvents(*clips.animList[2], "OnAnimEnd"), 1);
    EXPECT_FLOAT_EQ(clips.animList[2]->events.front().time, 0.2f);
    // The shared template clip is left as it was.
    EXPECT_EQ(CountEvents(*plain, "OnAnimEnd"), 0);
    EXPECT_EQ(model.GetComponent<Animation>()->GetClipCount(), 2);

    clips.Play(2, 0.5f);
    EXPECT_EQ(clips.GetPlayingIndex(), 2);
    Step(6);
    // Six steps are 0.1 s, and at half speed the clip has moved on by 0.05 s.
    EXPECT_NEAR(clips.GetAnimCurrentTime(2), 0.05f, 1e-4f);
    // The second argument is the time to start from, unlike in Play, where it is the speed.
    clips.ChangeAnimation(0, 0.4f);
    EXPECT_EQ(clips.currrentAnimIndex, 0);
    EXPECT_FLOAT_EQ(clips.GetAnimCurrentTime(0), 0.4f);
}

}  // namespace
}  // namespace gemfall::test
