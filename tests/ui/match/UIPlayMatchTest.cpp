#include <gtest/gtest.h>

#include <algorithm>

#include "content/HudBuilder.h"
#include "content/HudPictures.h"
#include "fighter/SkillManager.h"
#include "match/ForwardingGamePlayView.h"
#include "match/MatchFixture.h"
#include "match/StageList.h"
#include "match/StageTown.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/match/UIHPInfo.h"
#include "ui/match/UIPlay.h"
#include "ui/match/UIPlayerkillInfo.h"

namespace gemfall::test {

namespace {

// A match whose screen is the HUD itself.
class HudMatchTest : public MatchTest {
protected:
    HudMatchTest() {
        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>();
        cameraObject.transform().SetPosition({0.0f, 16.0f, -12.0f});
        cameraObject.transform().SetEulerAngles({55.0f, 0.0f, 0.0f});
        hud_ = &HudBuilder::Build();
        hud_->InitUI();
        match_->view = hud_;
    }

    UIPlay* hud_ = nullptr;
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
