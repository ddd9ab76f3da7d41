/*
 * Checks what a taken skill does to a fighter, and how skills are offered, drawn, pictured and
 * picked. The fixture adds a SkillManager to the fighter scene; most tests then feed skills
 * through UseSkill, move time on with Step at 60 steps to the second, and read the fighter's
 * fields back. Lambdas placed on the hud and on iconSource record what the code asks for, so a
 * test can check both the content and the order of those calls. Skill rows come from the shared
 * TableManager, so a test that needs other rows changes them before the call it checks.
 */
#include <set>
#include <string>

#include "FighterFixture.h"
#include "core/UIMessageProcess.h"
#include "fighter/SkillManager.h"
#include "fighter/UISelectSkillInfo.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gemfall::test {
namespace {

class SkillTest : public FighterTest {
protected:
    // The manager is made in the constructor so that it exists before a test body spawns a fighter
    // or asks for an offer.
    SkillTest() { skills_ = &GameObject::Create("Skills").AddComponent<SkillManager>(); }

    // Spawns a fighter and also enters it in both match lists. The poison tests use this instead
    // of Spawn because they name the poisoner only by its player index, and a kill has to find its
    // way back to that fighter.
    PlayCharacter& Join(int playerIndex, glm::vec3 at) {
        PlayCharacter& fighter = Spawn(playerIndex, at);
        match_->characterListAll.emplace_back(&fighter.gameObject());
        match_->characterListLive.emplace_back(&fighter.gameObject());
        return fighter;
    }

    // Not owned here: the component belongs to the "Skills" object made in the constructor.
    SkillManager* skills_ = nullptr;
};

TEST_F(SkillTest, EachSkillSetsItsModifiersFromTheTableRow) {
    struct Case {
        SkillType skill;
        // Looks only at the fields its own skill should change. The expected numbers are those of
        // the first level in the fixture's skill table, so a change to those rows has to be made
        // here as well.
        std::function<bool(const WeaponAbility&)> applied;
    };
    const Case cases[] = {
        {SkillType::weaponDistance, [](const auto& a) { return a.distancePer == 150.0f; }},
        {SkillType::weaponSpeed, [](const auto& a) { return a.weaponSpeedPer == 150.0f; }},
        {SkillType::weaponSize, [](const auto& a) { return a.weaponSize == 150.0f; }},
        {SkillType::weaponThrowSide,
         [](const auto& a) {
             return a.throwDir == WeaponAbility::kThrowSide && a.sideDamage == 60.0f;
         }},
        {SkillType::weaponThrowBack,
         [](const auto& a) {
             return a.throwDir == WeaponAbility::kThrowBack && a.backDamage == 50.0f;
         }},
        {SkillType::weaponReboundWall,
         [](const auto& a) { return a.reboundWall && a.reboundDamagePer == 80.0f; }},
        {SkillType::increaseDamage, [](const auto& a) { return a.damagePer == 150.0f; }},
        {SkillType::criticalChance,
         [](const auto& a) {
             return a.criticalChanceDefault == 5.0f && a.criticalChancePer == 10.0f &&
                    a.criticalDamage == 150.0f;
         }},
        {SkillType::penetrationWall, [](const auto& a) { return a.penetrationWall; }},
        {SkillType::penetrationEnemy, [](const auto& a) { return a.penetrationEnemy; }},
        {SkillType::reloadSpeed, [](const auto& a) { return a.reloadSpeedPer == 200.0f; }},
        {SkillType::poison,
         [](const auto& a) { return a.poisonTime == 3.0f && a.poisonDamage == 20.0f; }},
    };
    for (const Case& c : cases) {
        // Each case gets a new fighter, because modifiers stay on weaponAbility and one left by an
        // earlier skill could make a later check pass.
        PlayCharacter& fighter = Spawn(1, {0.0f, 0.0f, 0.0f});
        fighter.UseSkill(c.skill);
        EXPECT_TRUE(c.applied(*fighter.weaponAbility)) << static_cast<int>(c.skill);
        EXPECT_EQ(fighter.skillList.at(c.skill).level, 1);
        // A second pick of a skill without a second level raises the level
        // and changes nothing else.
        const WeaponAbility before = *fighter.weaponAbility;
        fighter.UseSkill(c.skill);
        EXPECT_EQ(fighter.skillList.at(c.skill).level, 2);
        EXPECT_TRUE(c.applied(*fighter.weaponAbility)) << static_cast<int>(c.skill);
        EXPECT_EQ(fighter.weaponAbility->throwDir, before.throwDir);
        // Removed at once rather than at the end of the frame, as the next round spawns another
        // fighter with the same index 1.
        Object::DestroyImmediate(fighter.gameObject());
    }

    // Side and back together; a fresh build starts from the defaults again.
    PlayCharacter& both = Spawn(1, {0.0f, 0.0f, 0.0f});
    both.UseSkill(SkillType::weaponThrowSide);
    both.UseSkill(SkillType::weaponThrowBack);
    // The directions are bit flags. Taking the side throw again must leave its bit set, not toggle
    // it, and must not drop the back throw.
    both.UseSkill(SkillType::weaponThrowSide);
    EXPECT_EQ(both.weaponAbility->throwDir, WeaponAbility::kThrowSide | WeaponAbility::kThrowBack);
    both.CreateCharacter(false);
    EXPECT_EQ(both.weaponAbility->throwDir, 0);
    EXPECT_FLOAT_EQ(both.weaponAbility->criticalChanceDefault, 5.0f);
}

TEST_F(SkillTest, ThePlayerIsToldWhatATakenSkillChanged) {
    PlayCharacter& player = Spawn(0, {0.0f, 0.0f, 0.0f});
    std::vector<std::pair<SkillType, std::string>> shown;
    // The lambda refers to the local list, so that list has to live as long as anything can still
    // call the hook.
    player.hud.ShowSelectSkillInfo = [&](SkillType skill, const std::string& text) {
        shown.emplace_back(skill, text);
    };
    player.UseSkill(SkillType::reloadSpeed);
    player.UseSkill(SkillType::criticalChance);
    player.UseSkill(SkillType::penetrationEnemy);
    // The skill table of the fixture has no words, so the prefix says so.
    ASSERT_EQ(shown.size(), 3u);
    // The text shows the value before and after the skill: reload goes from 100 to 200, and the
    // critical chance from the default 5 to 5 + 10 = 15. A skill that is only on or off, like the
    // piercing one, has no numbers and ends after the line break.
    EXPECT_EQ(shown[0].second, "NoName\n100% -> 200%");
    EXPECT_EQ(shown[1].second, "NoName\n5% -> 15%");
    EXPECT_EQ(shown[2].second, "NoName\n");

    // Bots are not shown anything.
    PlayCharacter& bot = Spawn(1, {3.0f, 0.0f, 0.0f});
    // The bot gets the same working hook, so an unchanged count proves that the call was held back
    // and not merely that no hook was set.
    bot.hud.ShowSelectSkillInfo = player.hud.ShowSelectSkillInfo;
    bot.UseSkill(SkillType::reloadSpeed);
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(SkillTest, MaxHpSkillKeepsAFullFighterFullAndAHurtOneAsHurt) {
    PlayCharacter& full = Spawn(0, {0.0f, 0.0f, 0.0f});
    full.UseSkill(SkillType::increaseMaxHP);
    EXPECT_FLOAT_EQ(full.HPAdd, 20.0f);
    EXPECT_FLOAT_EQ(full.GetHP(), 120.0f);
    full.UseSkill(SkillType::increaseMaxHP);
    // The second level replaces the first bonus instead of adding to it: HPAdd goes from 20 to 30,
    // not to 50. Current HP rises by the difference of 10, from 120 to 130.
    EXPECT_FLOAT_EQ(full.HPAdd, 30.0f);
    EXPECT_FLOAT_EQ(full.GetHP(), 130.0f);

    PlayCharacter& hurt = Spawn(1, {3.0f, 0.0f, 0.0f});
    hurt.currentHP = 50.0f;
    hurt.UseSkill(SkillType::increaseMaxHP);
    // A hurt fighter gains just what the maximum gained, 50 + 20 = 70, and is not healed to full.
    EXPECT_FLOAT_EQ(hurt.GetHP(), 70.0f);
    // HP banked above the maximum (a heal item) is cut to the new maximum.
    hurt.currentHP = 200.0f;
    hurt.UseSkill(SkillType::increaseMaxHP);
    EXPECT_FLOAT_EQ(hurt.GetHP(), 130.0f);
}

TEST_F(SkillTest, MoveSpeedSkillWhileSlowedKeepsTheSlowAndEndsWithoutTheBonus) {
    PlayCharacter& fighter = Spawn(1, {0.0f, 0.0f, 0.0f});
    // The second argument is the percentage of speed that is left, not the part taken away. The
    // two read the same at 50, but the slow of 20 further down leaves a fifth of the speed.
    fighter.SetSlow(1.0f, 50.0f);
    EXPECT_TRUE(fighter.IsSlow);
    EXPECT_FLOAT_EQ(fighter.currentSpeed, kSpeed * 0.5f);
    fighter.UseSkill(SkillType::moveSpeed);
    EXPECT_FLOAT_EQ(fighter.addSpeed, kSpeed * 0.2f);
    // Bonus and slow multiply: 1.2 * 0.5 leaves 0.6 of the base speed.
    EXPECT_FLOAT_EQ(fighter.currentSpeed, kSpeed * 1.2f * 0.5f);
    Step(30);
    EXPECT_TRUE(fighter.IsSlow);
    // 65 steps in all, just past the 60 of the one-second slow. The speed then returns to the
    // plain base, although the skill was taken meanwhile.
    Step(35);
    EXPECT_FALSE(fighter.IsSlow);
    EXPECT_FLOAT_EQ(fighter.currentSpeed, kSpeed);

    // Unslowed, the skill's bonus shows at once; a new slow replaces the old.
    fighter.UseSkill(SkillType::moveSpeed);
    EXPECT_FLOAT_EQ(fighter.currentSpeed, kSpeed * 1.4f);
    fighter.SetSlow(10.0f, 50.0f);
    Step(30);
    // The new slow is both shorter and stronger. 35 steps outlast its half second, while the first
    // slow would still have more than eight seconds to run, so IsSlow turning false proves that
    // the old timer is gone. The expected speed is a fifth of the base, without the 1.4 of the
    // skill.
    fighter.SetSlow(0.5f, 20.0f);
    EXPECT_FLOAT_EQ(fighter.currentSpeed, kSpeed * 0.2f);
    Step(35);
    EXPECT_FALSE(fighter.IsSlow);

    // A dead fighter is not slowed.
    fighter.Attacked(-1, 1000.0f, false, false, false);
    fighter.SetSlow(1.0f, 50.0f);
    EXPECT_FALSE(fighter.IsSlow);
}

TEST_F(SkillTest, PoisonTicksOnceASecondForThePoisonerAndANewOneReplacesIt) {
    PlayCharacter& poisoner = Join(2, {4.0f, 0.0f, 0.0f});
    PlayCharacter& victim = Join(1, {0.0f, 0.0f, 0.0f});
    // The arguments are the poisoner's index, the duration in seconds and the damage of one tick.
    // The first tick comes after a full second, so nothing is lost at step 59 and 20 HP are gone
    // by step 61.
    victim.OnPoison(2, 3.0f, 20.0f);
    Step(59);
    EXPECT_FLOAT_EQ(victim.GetHP(), 100.0f);
    Step(2);
    EXPECT_FLOAT_EQ(victim.GetHP(), 80.0f);
    // Replaced before its second tick: the new poison counts from zero and
    // ends after its own two ticks.
    victim.OnPoison(2, 2.5f, 10.0f);
    Step(61);
    EXPECT_FLOAT_EQ(victim.GetHP(), 70.0f);
    // 181 steps since the replacement cover the ticks at one and two seconds, 80 - 10 - 10 = 60.
    // The 2.5 seconds are over before a third, and the first poison would have taken 20 more if it
    // were still running.
    Step(120);
    EXPECT_FLOAT_EQ(victim.GetHP(), 60.0f);

    // The kill of a tick is the poisoner's.
    victim.currentHP = 15.0f;
    victim.OnPoison(2, 3.0f, 10.0f);
    // Two ticks are needed, 15 - 10 = 5 and then death, so the wait runs just past step 120.
    Step(125);
    EXPECT_EQ(victim.GetCurrentState(), PlayCharacter::CharacterState::die);
    EXPECT_EQ(poisoner.GetKillCount(), 1);
}

TEST_F(SkillTest, ProtectionIgnoresPoisonTicksButNotThePoison) {
    PlayCharacter& player = Join(0, {0.0f, 0.0f, 0.0f});
    Join(1, {4.0f, 0.0f, 0.0f});
    // Show starts the spawn protection anew, which the assertion below confirms before the poison
    // is applied.
    player.Show();
    ASSERT_TRUE(player.Immortal());
    player.OnPoison(1, 5.0f, 10.0f);
    // Covers the ticks at 60 and 120 steps, both inside the 180 steps of protection.
    Step(130);
    EXPECT_FLOAT_EQ(player.GetHP(), 100.0f);
    // Protection runs out after three seconds; the rest of the poison bites.
    Step(130);
    EXPECT_FALSE(player.Immortal());
    // The tick at three seconds falls right where protection ends, so no exact HP is expected. The
    // one at step 240 lies well inside the 260 steps run and has to hurt.
    EXPECT_LT(player.GetHP(), 100.0f);
}

TEST_F(SkillTest, OffersWaitBehindTheOneOnScreenAndComeOldestFirst) {
    Random::InitState(7);
    PlayCharacter& player = Spawn(0, {0.0f, 0.0f, 0.0f});
    bool onScreen = false;
    std::vector<std::vector<SkillType>> shown;
    // The hud answers from a local flag, so the test decides when an offer counts as being on
    // screen.
    player.hud.IsShowSelectSkill = [&] { return onScreen; };
    player.hud.ShowSelectSkills = [&](const std::vector<SkillType>& offer) {
        shown.push_back(offer);
        onScreen = true;
    };
    player.ShowSelectSkill();
    player.ShowSelectSkill();
    player.ShowSelectSkill();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(player.selectSkillList.size(), 2u);
    // Copied, because the waiting list shrinks as its offers are shown.
    const auto second = player.selectSkillList[0];
    const auto third = player.selectSkillList[1];

    onScreen = false;
    player.UseSkill(shown[0][0]);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], second);
    // The flag is still true here, set by the second offer, and the third is expected all the
    // same: a pick brings up the next waiting offer by itself.
    player.UseSkill(shown[1][0]);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], third);
    EXPECT_TRUE(player.selectSkillList.empty());
    // With nothing left waiting, a pick must not bring up another offer.
    player.UseSkill(shown[2][0]);
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(SkillTest, DrawsAreDistinctAndSkipSkillsOfNoWeight) {
    // A fixed seed makes the draws repeat from run to run, so the share counted at the end does
    // not vary.
    Random::InitState(11);
    for (int round = 0; round < 50; ++round) {
        const std::vector<SkillType> offer = skills_->GetSkillType(3);
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_EQ(std::set<SkillType>(offer.begin(), offer.end()).size(), 3u);
        const std::vector<SkillType>& cards = skills_->GetSkillType2(3);
        EXPECT_EQ(std::set<SkillType>(cards.begin(), cards.end()).size(), 3u);
    }

    // Only two skills carry weight: an offer of three holds those two.
    TableManager& tables = TableManager::instance();
    // A copy, since the table is emptied before it is filled again. The loop also copies each row,
    // so changing Prob there leaves this list as it was.
    auto list = tables.SkillList;
    tables.SkillList.clear();
    for (auto [skill, info] : list) {
        info.Prob = skill == SkillType::poison ? 5 : skill == SkillType::reloadSpeed ? 1 : 0;
        tables.SkillList.TryAdd(skill, info);
    }
    for (int round = 0; round < 20; ++round) {
        const std::vector<SkillType> offer = skills_->GetSkillType(3);
        EXPECT_EQ(std::set<SkillType>(offer.begin(), offer.end()),
                  (std::set<SkillType>{SkillType::poison, SkillType::reloadSpeed}));
    }
    // Weights matter: the heavier comes first about five times in six.
    int poisonFirst = 0;
    for (int round = 0; round < 600; ++round) {
        poisonFirst += skills_->GetSkillType(1).front() == SkillType::poison ? 1 : 0;
    }
    // 600 * 5 / 6 = 500 expected. The standard deviation is about 9, so a margin of 50 accepts
    // chance but not an even split, which would give 300.
    EXPECT_NEAR(poisonFirst, 500, 50);
}

TEST_F(SkillTest, IconsFollowTheTableOrderAndAreAskedForByPath) {
    std::vector<std::string> asked;
    skills_->iconSource = [&](const std::string& path) {
        asked.push_back(path);
        return std::make_shared<Sprite>();
    };
    skills_->skillIconPath = "Icons";
    skills_->InitAllSkillList();
    ASSERT_EQ(asked.size(), TableManager::instance().SkillList.size());
    EXPECT_EQ(asked.front(), "Icons/Skill01");
    EXPECT_EQ(asked.back(), "Icons/Skill14");
    EXPECT_NE(skills_->GetImage(1), nullptr);
    // Icon numbers start at 1, so both 0 and one past the last icon give null instead of a
    // neighbouring picture.
    EXPECT_EQ(skills_->GetImage(0), nullptr);
    EXPECT_EQ(skills_->GetImage(static_cast<int>(asked.size()) + 1), nullptr);
}

TEST_F(SkillTest, IconsAreLoadedAgainWhenTheSkillTableIsFiledAfterTheStart) {
    // In the game the tables arrive after the scene has started.
    TableManager& tables = TableManager::instance();
    const auto table = tables.SkillList;
    tables.SkillList.clear();
    skills_->iconSource = [](const std::string&) { return std::make_shared<Sprite>(); };
    // One step lets the manager start while the table is still empty, so it has no icon to give
    // out yet.
    Step(1);
    EXPECT_EQ(skills_->GetImage(1), nullptr);
    tables.SkillList = table;
    ASSERT_TRUE(tables.SkillListLoaded);
    // Called by hand in place of the table loader. The assertion above makes sure that the manager
    // has hooked itself in by now.
    tables.SkillListLoaded();
    EXPECT_NE(skills_->GetImage(1), nullptr);
    // The table manager is shared, so the hook is emptied and does not stay behind after the test.
    tables.SkillListLoaded = {};
}

TEST_F(SkillTest, ACardSpinsThenSettlesOnItsSkillAndItsButtonPostsIt) {
    // Each icon tells its skill by its left edge.
    skills_->iconSource = [](const std::string& path) {
        auto icon = std::make_shared<Sprite>();
        // Turns the last two digits of the path into a number below one: a path ending in 13 gives
        // 0.13, the value expected for the reload skill at the end.
        icon->uv.x = static_cast<float>(std::stoi(path.substr(path.size() - 2))) / 100.0f;
        return icon;
    };
    skills_->InitAllSkillList();
    GameObject& card = GameObject::Create("Card");
    auto& info = card.AddComponent<UISelectSkillInfo>();
    info.skillName =
        ObjectRef<Text>(&GameObject::Create("Name", &card.transform()).AddComponent<Text>());
    info.skillIcon =
        ObjectRef<Image>(&GameObject::Create("Icon", &card.transform()).AddComponent<Image>());
    info.SetInfo(static_cast<int>(SkillType::reloadSpeed));
    EXPECT_EQ(info.skill, SkillType::reloadSpeed);
    // Three drawn skills, then the offered one from 0.3 s on.
    std::set<float> shown;
    // The icon is read before each step, so the first one set by SetInfo counts too. 17 steps are
    // about 0.28 s and still within the spin; the two after the loop bring it to about 0.32 s,
    // past the point where it settles.
    for (int frame = 0; frame < 17; ++frame) {
        shown.insert(info.skillIcon->sprite.uv.x);
        Step(1);
    }
    Step(2);
    EXPECT_GE(shown.size(), 3u);
    EXPECT_FLOAT_EQ(info.skillIcon->sprite.uv.x, 0.13f);
    // The fixture's skill table has no words.
    EXPECT_EQ(info.skillName->text(), "NoData");

    struct Listener {
        std::vector<UIMessage> posted;
        void OnMessage(const UIMessage& message) { posted.push_back(message); }
    } listener;
    // Kept in a variable because the same handler is needed to remove the listener. It is bound to
    // a local object, so it has to be removed before the test returns.
    const auto handler = OnMessage::Bind<&Listener::OnMessage>(listener);
    UIMessageProcess::instance()->AddListener(handler);
    info.OnSelectSkill();
    // Removed straight after the button call, so the message has to be delivered during that call
    // and not on a later frame.
    UIMessageProcess::instance()->RemoveListener(handler);
    const auto& posted = listener.posted;
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].messageID, UIMessageDefine::SelectSkill);
    EXPECT_EQ(posted[0].param1, static_cast<int>(SkillType::reloadSpeed));
}

}  // namespace
}  // namespace gemfall::test
