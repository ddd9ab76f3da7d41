#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "content/ControlsBuilder.h"
#include "content/HudBuilder.h"
#include "content/HudPictures.h"
#include "controls/PlayController.h"
#include "fighter/SkillManager.h"
#include "fighter/UISelectSkillInfo.h"
#include "match/ForwardingGamePlayView.h"
#include "match/MatchFixture.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "match/StageTown.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFixture.h"
#include "ui/UIManager.h"
#include "ui/match/UIHPInfo.h"
#include "ui/match/UIPlay.h"
#include "ui/match/UIPlayerkillInfo.h"

namespace gemfall::test {

namespace {

// A match whose screen is the HUD itself, with keys from the test.
class HudMatchTest : public MatchTest {
protected:
    HudMatchTest() : HudMatchTest(new ScriptedInputWindow) {}
    explicit HudMatchTest(ScriptedInputWindow* window)
        : MatchTest(WithWindow(window)), window_(window) {
        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>();
        cameraObject.transform().SetPosition({0.0f, 16.0f, -12.0f});
        cameraObject.transform().SetEulerAngles({55.0f, 0.0f, 0.0f});
        hud_ = &HudBuilder::Build();
        hud_->InitUI();
        match_->view = hud_;
        // The interface root brings the bus's messages and the keys to the HUD.
        interface_ = &GameObject::Create("UIManager").AddComponent<UIManager>();
        interface_->UI_Play = hud_;
        controls_ = &ControlsBuilder::BuildPlayController();
    }

    static EngineOptions WithWindow(ScriptedInputWindow* window) {
        EngineOptions options = MakeOptions();
        options.window.reset(window);
        return options;
    }
    // Writes the input of the next frame and runs it.
    void Input(std::function<void(InputState&)> write) {
        window_->pending.push_back(std::move(write));
        Step();
    }
    void Press(Key key) {
        Input([key](InputState& in) { in.keysPressed.set(static_cast<std::size_t>(key)); });
    }
    // Shows the player an offer of three skills, as a level-up does.
    void Offer() {
        Player().hud.ShowSelectSkills(
            {SkillType::moveSpeed, SkillType::increaseMaxHP, SkillType::weaponSize});
    }
    // Frames of the fixed 1/60 s step in `seconds`.
    static int Frames(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }
    static int Level(const PlayCharacter& fighter, SkillType skill) {
        const auto found = fighter.skillList.find(skill);
        return found != fighter.skillList.end() ? found->second.level : 0;
    }

    ScriptedInputWindow* window_ = nullptr;
    UIPlay* hud_ = nullptr;
    UIManager* interface_ = nullptr;
    PlayController* controls_ = nullptr;
};

// The HUD as the match screen, with the respawn offer's advertisement
// watched to the end.
struct WatchingHud final : ForwardingGamePlayView {
    UIPlay* hud = nullptr;

    GamePlayView* Forward() const override { return hud; }
    void OpenRespawnOffer(int, int, std::function<void(int)> answer) override { answer(1); }
};

}  // namespace

TEST_F(HudMatchTest, AStepLendsEveryFighterABarAndTheFeedFollowsTheDeaths) {
    SetSteps({{4, 4}});
    match_->StartPlay(1, 1);
    // The match shows the HUD and counts down under the ready sign.
    EXPECT_TRUE(hud_->gameObject().activeSelf());
    Step(30);
    EXPECT_TRUE(hud_->readyText->activeSelf());
    Step(95);
    EXPECT_FALSE(hud_->readyText->activeSelf());
    EXPECT_FALSE(hud_->readyStart->activeSelf());
    EXPECT_EQ(hud_->AliveCount->text(), "4");

    ASSERT_EQ(hud_->HPUIAllocList.size(), 4u);
    EXPECT_EQ(hud_->HPUITextAllocList.size(), 4u);
    PlayCharacter& player = Player();
    ASSERT_TRUE(player.hpUI);
    EXPECT_EQ(player.hpUI->Fill->color, player.hpUI->blueTeam);
    EXPECT_TRUE(player.hpUI->gameObject().activeSelf());
    const std::vector<PlayCharacter*> bots = Bots();
    ASSERT_EQ(bots.size(), 3u);
    EXPECT_EQ(bots[0]->hpUI->Fill->color, bots[0]->hpUI->redTeam);
    EXPECT_EQ(bots[0]->hpUIText->nickName->text(), "Bot");

    // The player's kill: a feed line, the kill notice, the count; the fallen
    // bot's bar goes back with it.
    Kill(*bots[0], 0);
    Step();
    EXPECT_EQ(hud_->currentUISkillIndex, 1);
    EXPECT_EQ(hud_->UIKillList[0]->killedUserName->text(), "Bot");
    EXPECT_TRUE(hud_->killMessage->gameObject().activeSelf());
    EXPECT_EQ(hud_->KillCountText->text(), "1");
    EXPECT_EQ(hud_->AliveCount->text(), "3");
    EXPECT_EQ(hud_->HPUIAllocList.size(), 3u);

    match_->ExitPlay();
    Step();
    EXPECT_TRUE(hud_->HPUIAllocList.empty());
    EXPECT_TRUE(hud_->HPUITextAllocList.empty());
    EXPECT_EQ(hud_->HPUIList.size(), 50u);
}

TEST_F(HudMatchTest, TheTownShowsItsLabelsAndThePlayerKeepsABar) {
    GameObject& town = *stages_->stageTown;
    auto& stands = town.AddComponent<StageTown>();
    GameObject& healer = GameObject::Create("Healer", &town.transform());
    healer.transform().SetLocalPosition({-3.0f, 0.0f, 2.0f});
    stands.healer = ObjectRef<GameObject>(&healer);
    SetSteps({{2, 2}, {2, 2}});
    match_->StartPlay(1, 1);
    Step(125);
    KillAllBots();
    Step(90);
    match_->RunNextStep();
    Step(60);
    EXPECT_TRUE(hud_->TownUI->activeSelf());
    ASSERT_TRUE(Player().hpUI);
    EXPECT_EQ(hud_->HPUIAllocList.size(), 1u);
    EXPECT_TRUE(Player().hpUI->gameObject().activeSelf());

    // The healer's label stands 3 m above the healer on the screen.
    const StageTown* loaded = stages_->GetCurrentStage()->gameObject().GetComponent<StageTown>();
    ASSERT_NE(loaded, nullptr);
    const glm::vec3 above = Camera::main()->WorldToScreenPoint(
        loaded->healer->transform().position() + glm::vec3(0.0f, 3.0f, 0.0f));
    const UIRect label = hud_->HealerInfo->screenRect();
    const glm::vec2 pivot = label.min + label.size * hud_->HealerInfo->pivot;
    EXPECT_NEAR(pivot.x, above.x, 0.5f);
    EXPECT_NEAR(pivot.y, above.y, 0.5f);

    // The town is no fight: no counters, no attack button.
    EXPECT_FALSE(hud_->AliveInfo->activeSelf());
    EXPECT_FALSE(hud_->KillCount->activeSelf());
    EXPECT_FALSE(controls_->ButtonAttack->gameObject().activeSelf());

    // A stand far up the screen keeps its label under the top row.
    loaded->healer->transform().SetPosition({0.0f, 0.0f, 60.0f});
    Step(2);
    const float scale = hud_->HealerInfo->canvasScale();
    EXPECT_LE(hud_->HealerInfo->screenRect().max().y, 720.0f - UIPlay::kTopRowDepth * scale + 0.5f);
}

// The counters come with the start sign, and a kill line the last match left
// up when it ended is gone when the next one starts.
TEST_F(HudMatchTest, TheCountersComeAtTheStartAndNoOldKillLineShows) {
    SetSteps({{3, 3}});
    match_->StartPlay(1, 1);
    Step(30);
    EXPECT_TRUE(hud_->readyText->activeSelf());
    EXPECT_FALSE(hud_->AliveInfo->activeSelf());
    EXPECT_FALSE(hud_->KillCount->activeSelf());
    Step(40);
    EXPECT_TRUE(hud_->readyStart->activeSelf());
    EXPECT_TRUE(hud_->AliveInfo->activeSelf());
    EXPECT_TRUE(hud_->KillCount->activeSelf());
    Step(60);
    EXPECT_TRUE(controls_->ButtonAttack->gameObject().activeSelf());

    Kill(*Bots().front(), 0);
    Step();
    ASSERT_EQ(hud_->currentUISkillIndex, 1);
    match_->ExitPlay();
    Step();
    match_->StartPlay(1, 1);
    Step(70);
    ASSERT_TRUE(hud_->readyStart->activeSelf());
    EXPECT_EQ(hud_->currentUISkillIndex, 0);
    for (const ObjectRef<UIPlayerkillInfo>& line : hud_->UIKillList) {
        EXPECT_FALSE(line->gameObject().activeSelf());
    }
}

TEST_F(HudMatchTest, AChoiceLeftOpenWhenAStageEndsIsNotCarriedIntoTheNext) {
    GameObject::Create("Skills").AddComponent<SkillManager>();
    SetSteps({{2, 2}});
    StartStep();
    Player().ShowSelectSkill();
    Player().ShowSelectSkill();
    ASSERT_TRUE(hud_->IsShowSelectSkill());
    ASSERT_EQ(Player().selectSkillList.size(), 1u);

    match_->ExitPlay();
    Step();
    match_->StartPlay(1, 1);
    Step();
    EXPECT_FALSE(hud_->IsShowSelectSkill());
    EXPECT_TRUE(Player().selectSkillList.empty());
}

TEST_F(HudMatchTest, ARespawnedFighterShowsItsBarAndNameAgainAndGivesThemBackAsBefore) {
    WatchingHud watching;
    watching.hud = hud_;
    match_->view = &watching;
    SetSteps({{3, 3}});
    StartStep();
    PlayCharacter& player = Player();
    player.GetCharacterInfo()->nickName = "Me";
    ASSERT_EQ(hud_->HPUIAllocList.size(), 3u);

    Kill(player, 1);
    ASSERT_EQ(player.GetCurrentState(), PlayCharacter::CharacterState::none) << "respawned";
    ASSERT_TRUE(player.hpUI);
    ASSERT_TRUE(player.hpUIText);
    Step();
    EXPECT_TRUE(player.hpUI->gameObject().activeSelf());
    EXPECT_TRUE(player.hpUIText->gameObject().activeSelf());
    EXPECT_EQ(player.hpUI->Fill->color, player.hpUI->blueTeam);
    EXPECT_EQ(player.hpUIText->nickName->text(), "Me");
    EXPECT_FLOAT_EQ(player.hpUI->HPBar->value(), 100.0f);
    EXPECT_EQ(hud_->HPUIAllocList.size(), 3u) << "one bar a fighter, taken from the pool";
    EXPECT_EQ(hud_->HPUITextAllocList.size(), 3u);

    // The death for good gives them back, and the end all the others.
    const ObjectRef<UIHPInfo> bar = player.hpUI;
    const ObjectRef<UIHPInfo> label = player.hpUIText;
    Step(200);
    Kill(player, 1);
    EXPECT_FALSE(player.hpUI);
    EXPECT_FALSE(player.hpUIText);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_NE(std::find(hud_->HPUIList.begin(), hud_->HPUIList.end(), bar), hud_->HPUIList.end());
    EXPECT_NE(std::find(hud_->HPUITextList.begin(), hud_->HPUITextList.end(), label),
              hud_->HPUITextList.end());
    match_->ExitPlay();
    Step();
    EXPECT_TRUE(hud_->HPUIAllocList.empty());
    EXPECT_TRUE(hud_->HPUITextAllocList.empty());
    EXPECT_EQ(hud_->HPUIList.size(), 50u);
    EXPECT_EQ(hud_->HPUITextList.size(), 50u);
}

TEST_F(HudMatchTest, TheKillCountShowsTheStagesRunningCountInEveryStep) {
    SetSteps({{3, 3}, {2, 2}});
    StartStep();
    EXPECT_EQ(hud_->KillCountText->text(), "0");
    KillAllBots();
    EXPECT_EQ(hud_->KillCountText->text(), "2");

    Step(61);
    match_->RunNextStep();
    Step(31);
    match_->EnterNextStep();
    Step(31 + 125);
    ASSERT_EQ(match_->currentStageStep, 2);
    ASSERT_EQ(match_->GetCurrentState(), GamePlayState::play);
    EXPECT_EQ(match_->myKillCount, 2);
    EXPECT_EQ(hud_->KillCountText->text(), "2") << "the kills of step 1 still count";
    KillAllBots();
    EXPECT_EQ(hud_->KillCountText->text(), "3");

    // A new match begins at 0.
    Step(61);
    match_->ExitPlay();
    Step();
    StartStep();
    EXPECT_EQ(match_->myKillCount, 0);
    EXPECT_EQ(hud_->KillCountText->text(), "0");
}

TEST_F(HudMatchTest, TheFightersAimGuidePictureAndScaleReachTheHud) {
    TableCharacterInfo& row = TableManager::instance().CharacterList.GetOrAdd(1);
    row.AimUI = "UI/Aim/Aim_throw_rigidbody";
    row.AimUIScale = 1.2f;
    SetSteps({{2, 2}});
    StartStep();

    const glm::vec3 scale = hud_->AimGuide->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, 1.2f);
    EXPECT_FLOAT_EQ(scale.y, 1.2f);
    const std::shared_ptr<Sprite> picture = HudPictures::ForPath(row.AimUI);
    ASSERT_TRUE(picture && picture->texture);
    EXPECT_EQ(hud_->AimGuideImg->sprite.texture, picture->texture);
}

}  // namespace gemfall::test

namespace gemfall::test {
namespace {

// The fight goes on slowly under the choice; a key takes a card, the
// controller's face buttons too, and the clock comes back.
TEST_F(HudMatchTest, TheSkillChoiceSlowsTheFightAndTheKeysTakeTheCards) {
    SetSteps({{3, 3}});
    StartStep();
    ASSERT_EQ(Time::timeScale(), 1.0f);
    struct Case {
        const char* name;
        std::function<void(InputState&)> press;
        SkillType taken;
    };
    const std::vector<Case> cases{
        {"1", [](InputState& in) { in.keysPressed.set(static_cast<std::size_t>(Key::Num1)); },
         SkillType::moveSpeed},
        {"2", [](InputState& in) { in.keysPressed.set(static_cast<std::size_t>(Key::Num2)); },
         SkillType::increaseMaxHP},
        {"3", [](InputState& in) { in.keysPressed.set(static_cast<std::size_t>(Key::Num3)); },
         SkillType::weaponSize},
        {"X", [](InputState& in) { in.controllerXPressed = true; }, SkillType::moveSpeed},
        {"Y", [](InputState& in) { in.controllerYPressed = true; }, SkillType::increaseMaxHP},
        // B takes the third card and opens no pause panel.
        {"B", [](InputState& in) { in.controllerBackPressed = true; }, SkillType::weaponSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Offer();
        Step(Frames(0.4f));
        EXPECT_FLOAT_EQ(Time::timeScale(), config_->skillChoiceTimeScale);
        const int before = Level(Player(), c.taken);
        Input(c.press);
        EXPECT_FALSE(hud_->IsShowSelectSkill());
        EXPECT_EQ(Level(Player(), c.taken), before + 1);
        EXPECT_FALSE(hud_->IsGamePauseOpen());
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

// A tap while the reel spins takes what the card shows, not what it settles on.
TEST_F(HudMatchTest, ATapDuringTheReelTakesTheSkillShownThen) {
    SetSteps({{3, 3}});
    StartStep();
    Offer();
    UISelectSkillInfo& card = *hud_->selectSkillItem[0];
    ASSERT_EQ(card.skill, SkillType::moveSpeed);
    // The reel's first picture is a skill drawn at random from the table.
    card.shown = SkillType::poison;
    card.OnSelectSkill();
    EXPECT_EQ(Level(Player(), SkillType::poison), 1);
    EXPECT_EQ(Level(Player(), SkillType::moveSpeed), 0);
}

// Left alone, the choice takes its first card after the tuning's time of
// real play; time under the pause panel does not count.
TEST_F(HudMatchTest, AChoiceLeftAloneTakesItsFirstCardAndThePauseStopsTheCount) {
    SetSteps({{3, 3}});
    StartStep();
    config_->skillChoiceAutoPickTime = 2.0f;
    Offer();
    Step(Frames(1.0f));
    hud_->OnGamePause();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Step(Frames(5.0f));
    EXPECT_TRUE(hud_->IsShowSelectSkill());
    hud_->OnGameContinue();
    EXPECT_FLOAT_EQ(Time::timeScale(), config_->skillChoiceTimeScale);
    Step(Frames(0.9f));
    EXPECT_TRUE(hud_->IsShowSelectSkill());
    Step(Frames(0.2f));
    EXPECT_FALSE(hud_->IsShowSelectSkill());
    EXPECT_EQ(Level(Player(), SkillType::moveSpeed), 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A step that ends with the choice open (and one more offer queued) closes
// it, keeps the levels earned and gives the clock back.
TEST_F(HudMatchTest, TheStepsEndClosesTheChoiceAndKeepsTheOffersSkills) {
    GameObject::Create("Skills").AddComponent<SkillManager>();
    SetSteps({{2, 2}, {2, 2}});
    StartStep();
    Offer();
    Player().selectSkillList.push_back({SkillType::weaponSize});
    KillAllBots();
    Step();
    EXPECT_EQ(match_->GetCurrentState(), GamePlayState::gameend);
    EXPECT_FALSE(hud_->IsShowSelectSkill());
    EXPECT_TRUE(Player().selectSkillList.empty());
    EXPECT_EQ(Level(Player(), SkillType::moveSpeed), 1);
    EXPECT_EQ(Level(Player(), SkillType::weaponSize), 1);
    EXPECT_FALSE(match_->timeScale.IsHeld(MatchTimeScale::Hold::skillChoice));

    // The last kill's level-up comes after the end: taken, not shown.
    Offer();
    EXPECT_FALSE(hud_->IsShowSelectSkill());
    EXPECT_EQ(Level(Player(), SkillType::moveSpeed), 2);
}

// The pause panel stops the match: nobody moves, the battle area's clock
// stands, and Escape, the controller's Start and a lost focus open it.
TEST_F(HudMatchTest, ThePauseFreezesTheMatchFromEveryWayIn) {
    SetSteps({{3, 3}});
    StartStep();
    StageInfo* stage = StageList::instance()->GetCurrentStage();
    ASSERT_NE(stage, nullptr);
    struct Case {
        const char* name;
        std::function<void()> pause;
        std::function<void()> resume;
    };
    const std::vector<Case> cases{
        {"Escape", [&] { Press(Key::Escape); }, [&] { Press(Key::Escape); }},
        {"Start", [&] { Input([](InputState& in) { in.controllerStartPressed = true; }); },
         [&] { Input([](InputState& in) { in.controllerStartPressed = true; }); }},
        {"focus",
         [&] {
             engine().SetApplicationPaused(true);
             engine().SetApplicationPaused(false);
             Step();
         },
         [&] { hud_->OnGameContinue(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pause();
        ASSERT_TRUE(hud_->IsGamePauseOpen());
        const double clock = stage->playTime;
        const glm::vec3 bot = Bots().front()->transform().position();
        Player().OnMove({1.0f, 0.0f, 0.0f});
        const glm::vec3 me = Player().transform().position();
        Step(Frames(1.0f));
        EXPECT_EQ(stage->playTime, clock);
        EXPECT_EQ(Bots().front()->transform().position(), bot);
        EXPECT_EQ(Player().transform().position(), me);
        c.resume();
        EXPECT_FALSE(hud_->IsGamePauseOpen());
        Step(Frames(0.5f));
        EXPECT_GT(stage->playTime, clock);
    }
}

}  // namespace
}  // namespace gemfall::test

namespace gemfall::test {
namespace {

// The player is found in a crowd: its ring shows and goes with its model,
// other names fade with their distance and give way where they would cover
// the player's own, which is drawn over theirs.
TEST_F(HudMatchTest, ThePlayersRingAndNameStandOutOfACrowd) {
    GameObject& ring = GameObject::Create("PlayerRing", &Player().transform());
    Player().groundRing = ObjectRef<GameObject>(&ring);
    SetSteps({{3, 3}});
    StartStep();
    ASSERT_TRUE(Player().CharacterIns);
    EXPECT_EQ(ring.transform().parent(), &Player().CharacterIns->transform());
    EXPECT_TRUE(ring.activeInHierarchy());

    const std::vector<PlayCharacter*> bots = Bots();
    ASSERT_EQ(bots.size(), 2u);
    for (PlayCharacter* bot : bots) {
        bot->SetAIPause(true);
    }
    const glm::vec3 me = Player().transform().position();
    bots[0]->transform().SetPosition(me + glm::vec3(0.0f, 0.0f, 0.4f));
    bots[1]->transform().SetPosition(me + glm::vec3(config_->tagFadeFar + 4.0f, 0.0f, 0.0f));
    Step(2);
    EXPECT_FLOAT_EQ(Player().hpUIText->GetShownAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(bots[0]->hpUIText->GetShownAlpha(), UIHPInfo::kOverPlayerAlpha);
    EXPECT_NEAR(bots[1]->hpUIText->GetShownAlpha(), config_->tagFadeLeast, 0.01f);
    const Transform& mine = Player().hpUIText->transform();
    EXPECT_EQ(mine.GetSiblingIndex(), mine.parent()->childCount() - 1);

    bots[0]->transform().SetPosition(me + glm::vec3(config_->tagFadeNear - 1.0f, 0.0f, 0.0f));
    Step(2);
    EXPECT_FLOAT_EQ(bots[0]->hpUIText->GetShownAlpha(), 1.0f);

    Kill(Player(), 1);
    Step();
    EXPECT_FALSE(ring.activeInHierarchy());
}

}  // namespace
}  // namespace gemfall::test

namespace gemfall::test {
namespace {

// A kill by the player stops the fight for a blink; the step's last one
// plays slowly under the banner with the place, then the clock is normal.
TEST_F(HudMatchTest, TheLastKillHasItsMomentUnderTheBanner) {
    SetSteps({{3, 3}, {3, 3}});
    StartStep();
    KillAllBots();
    Step();
    EXPECT_EQ(match_->GetCurrentState(), GamePlayState::gameend);
    ASSERT_TRUE(hud_->victoryBanner->activeSelf());
    EXPECT_FALSE(hud_->defeatBanner->activeSelf());
    EXPECT_EQ(hud_->victoryPlace->text(), "1/3");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Step(Frames(config_->killHitStopTime) + 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), config_->finaleTimeScale);
    Step(Frames(config_->finaleTime));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HudMatchTest, ALostStepShowsTheDefeatAndThePlace) {
    SetSteps({{3, 3}});
    StartStep();
    Kill(Player(), 1);
    Step();
    ASSERT_TRUE(hud_->defeatBanner->activeSelf());
    EXPECT_EQ(hud_->defeatPlace->text(), "3/3");
}

}  // namespace
}  // namespace gemfall::test
