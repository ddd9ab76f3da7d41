/*
 * Checks how the HUD lends each fighter a health bar and a name label and takes them back. Free
 * bars wait in HPUIList and lent ones are held in HPUIAllocList, with a matching list for the
 * labels. Ready takes a pair, while Clear, death and destruction return it. The list sizes show
 * whether a widget was lost on the way.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "HudFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "ui/match/UIHPInfo.h"

namespace gemfall::test {

namespace {

// Where the widget's pivot stands on the screen.
glm::vec2 PivotOnScreen(const UIHPInfo& widget) {
    const RectTransform& rect = *widget.gameObject().GetComponent<RectTransform>();
    const UIRect screen = rect.screenRect();
    // The pivot is a fraction of the size: a pivot of 0.5 on a bar 100 wide that starts at x = 200
    // stands at 250.
    return screen.min + screen.size * rect.pivot;
}

}  // namespace

TEST_F(HudTest, ReadyLendsABarAndANameInTheTeamsColour) {
    PlayCharacter& player = Spawn(0, {0.0f, 0.0f, 0.0f});
    PlayCharacter& bot = Spawn(1, {4.0f, 0.0f, 2.0f});
    EXPECT_EQ(hud_->HPUIAllocList.size(), 2u);
    EXPECT_EQ(hud_->HPUITextAllocList.size(), 2u);
    // This stops the test before the lines below follow a null reference.
    ASSERT_TRUE(player.hpUI && player.hpUIText && bot.hpUI && bot.hpUIText);
    EXPECT_NE(player.hpUI.Get(), bot.hpUI.Get());
    EXPECT_EQ(player.hpUI->Fill->color, player.hpUI->blueTeam);
    EXPECT_EQ(bot.hpUI->Fill->color, bot.hpUI->redTeam);

    // Ready again gives the old ones back before taking new ones.
    bot.Ready(true);
    EXPECT_EQ(hud_->HPUIAllocList.size(), 2u);
    // The pool has 50 bars, so two lent leave 48. A second Ready that kept the old bar out would
    // leave 47.
    EXPECT_EQ(hud_->HPUIList.size(), 48u);
}

TEST_F(HudTest, TheBarFollowsTheFighterAndShowsItsShareOfHP) {
    PlayCharacter& bot = Spawn(1, {2.0f, 0.0f, 1.0f});
    bot.characterInfo->nickName = "별똥별";
    bot.Ready(true);
    // Two fifths of the full health must read as 40 on the bar's scale of 0 to 100.
    bot.currentHP = bot.hp * 0.4f;
    Step(2);
    UIHPInfo& bar = *bot.hpUI;
    EXPECT_TRUE(bar.gameObject().activeSelf());
    EXPECT_TRUE(bot.hpUIText->gameObject().activeSelf());
    EXPECT_NEAR(bar.HPBar->value(), 40.0f, 1e-3f);
    EXPECT_EQ(bot.hpUIText->nickName->text(), "별똥별");

    // The point is worked out anew on each call, so the same check holds after the fighter has
    // moved. The bar belongs 2 units above the fighter's position.
    const auto expected = [&] {
        const glm::vec3 p =
            camera_->WorldToScreenPoint(bot.transform().position() + glm::vec3(0.0f, 2.0f, 0.0f));
        return glm::vec2(p.x, p.y);
    };
    EXPECT_LT(glm::distance(PivotOnScreen(bar), expected()), 0.5f);
    EXPECT_LT(glm::distance(PivotOnScreen(*bot.hpUIText), expected()), 0.5f);
    bot.transform().SetPosition({-3.0f, 0.0f, 2.0f});
    Step(2);
    EXPECT_LT(glm::distance(PivotOnScreen(bar), expected()), 0.5f);
}

TEST_F(HudTest, ClearAndDestroyingAFighterGiveItsBarBack) {
    PlayCharacter& player = Spawn(0, {0.0f, 0.0f, 0.0f});
    PlayCharacter& bot = Spawn(1, {4.0f, 0.0f, 2.0f});
    Step(2);
    // The pointer is kept because Clear empties the fighter's own reference, and the returned bar
    // still has to be looked at.
    UIHPInfo* bar = player.hpUI.Get();
    player.Clear();
    EXPECT_FALSE(player.hpUI);
    EXPECT_FALSE(player.hpUIText);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_EQ(hud_->HPUIAllocList.size(), 1u);
    // A cleared fighter that plays on shows no bar of its own.
    Step(2);
    EXPECT_FALSE(bar->gameObject().activeSelf());

    // A fallen bot is destroyed without a Clear.
    UIHPInfo* botBar = bot.hpUI.Get();
    Object::Destroy(bot.gameObject());
    // The list checks come after a frame, which gives the destruction time to take effect.
    Step();
    EXPECT_TRUE(hud_->HPUIAllocList.empty());
    EXPECT_TRUE(hud_->HPUITextAllocList.empty());
    EXPECT_FALSE(botBar->gameObject().activeSelf());
    // With both fighters' bars returned, the pool is back at its full 50.
    EXPECT_EQ(hud_->HPUIList.size(), 50u);
}

TEST_F(HudTest, AFighterThatDiesGivesItsBarAndNameBack) {
    // The last fighter felled in a step is kept until the next one: its
    // name must not hang over the town. (In this mode the match keeps every
    // fallen fighter.)
    match_->gameInfo.gameMode = GameMode::BattleRoyal;
    PlayCharacter& bot = Spawn(1, {4.0f, 0.0f, 2.0f});
    Step(2);
    // The label is remembered before the death for the same reason: the fighter lets go of it, but
    // it must be seen to be hidden.
    UIHPInfo* label = bot.hpUIText.Get();
    ASSERT_NE(label, nullptr);
    bot.Die(0);
    Step(2);
    EXPECT_FALSE(bot.hpUI);
    EXPECT_FALSE(bot.hpUIText);
    EXPECT_FALSE(label->gameObject().activeSelf());
    EXPECT_TRUE(hud_->HPUIAllocList.empty());
    EXPECT_TRUE(hud_->HPUITextAllocList.empty());
}

TEST_F(HudTest, WithoutAHUDFightersPlayWithoutBars) {
    // The HUD has to be gone before the fighter is spawned, and no frame runs in between, so it is
    // destroyed immediately.
    Object::DestroyImmediate(hud_->gameObject());
    PlayCharacter& bot = Spawn(1, {4.0f, 0.0f, 2.0f});
    Step(2);
    EXPECT_FALSE(bot.hpUI);
    // Clear must also cope with a fighter that has no bar to return.
    bot.Clear();
    EXPECT_TRUE(bot.isReady);
}

TEST_F(HudTest, TheNameLabelNeverShowsAGemCount) {
    UIHPInfo* label = hud_->AllocHPText();
    ASSERT_NE(label, nullptr);
    // The icon is switched on by hand first, so that finding it off proves that SetGemAmount hid
    // it.
    label->gemIcon->SetActive(true);
    label->SetGemAmount(12);
    EXPECT_FALSE(label->gemIcon->activeSelf());
    // Debug text takes the place of the name in the same label.
    label->SetDebugInfo("brain: chase");
    EXPECT_EQ(label->nickName->text(), "brain: chase");
}

}  // namespace gemfall::test
