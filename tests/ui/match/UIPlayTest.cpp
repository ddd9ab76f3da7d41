/*
 * Calls the HUD's methods directly and reads back texts, active flags and pool sizes. Most notices
 * follow one pattern: a call shows an object, often taken from a free list, and a timer hides it
 * and gives it back some frames later. The checks therefore depend on how many frames were stepped
 * between call and check, with Frames turning seconds into steps. The last test instead lays the
 * whole HUD out in many window shapes and compares screen rectangles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HudFixture.h"
#include "core/UIMessageProcess.h"
#include "fighter/UISelectSkillInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"
#include "ui/match/UIPlayerkillInfo.h"

namespace gemfall::test {

namespace {

// Counts the feed lines whose own object is active; an unset reference counts as not showing.
int ShowingLines(const UIPlay& hud) {
    return static_cast<int>(std::count_if(hud.UIKillList.begin(), hud.UIKillList.end(),
                                          [](const ObjectRef<UIPlayerkillInfo>& line) {
                                              return line && line->gameObject().activeSelf();
                                          }));
}

// Gives the killer's name a feed line holds, or an empty string when the line has no name text. It
// reads hidden lines too, so a name alone doesn't prove that the line shows. The line itself must
// be set.
std::string Killer(const ObjectRef<UIPlayerkillInfo>& line) {
    return line->killUserName ? line->killUserName->text() : std::string();
}

}  // namespace

TEST_F(HudTest, WakingUpFillsThePools) {
    EXPECT_EQ(hud_->HPUIList.size(), 50u);
    EXPECT_EQ(hud_->HPUITextList.size(), 50u);
    EXPECT_EQ(hud_->IndicatorList.size(), 50u);
    EXPECT_EQ(hud_->IndicatorTextList.size(), 50u);
    EXPECT_EQ(hud_->UIKillList.size(), 10u);
    // The templates are lent out too, beside their ten copies.
    EXPECT_EQ(hud_->DamageUIBlueList.size(), 11u);
    EXPECT_EQ(hud_->DamageUIRedList.size(), 11u);
    EXPECT_EQ(hud_->AddExpEffectList.size(), 11u);
    EXPECT_EQ(hud_->UIPlayerRecordList.size(),
              static_cast<std::size_t>(HudBuilder::kRecordRowCount));
    EXPECT_EQ(hud_->HPUIList.front()->gameObject().name(), "HP_UI");
    // A free item waits inactive in its list, so nothing shows before it is lent.
    EXPECT_FALSE(hud_->HPUIList.front()->gameObject().activeSelf());
}

TEST_F(HudTest, ElevenKillsWithinTwoSecondsListTen) {
    // The kills come at 0.0, 0.1 up to 1.0 s. The first line would leave at 2.0 s, so all ten are
    // still up when the eleventh kill arrives, and that kill is dropped instead of pushing an
    // older one out.
    for (int i = 0; i < 11; ++i) {
        hud_->SetKillInfo("killer" + std::to_string(i), "victim" + std::to_string(i));
        Step(Frames(0.1f));
    }
    EXPECT_EQ(ShowingLines(*hud_), 10);
    EXPECT_EQ(hud_->currentUISkillIndex, 10);
    for (const ObjectRef<UIPlayerkillInfo>& line : hud_->UIKillList) {
        EXPECT_NE(Killer(line), "killer10");
    }
    // Each line goes 2 s after it came; the feed is then empty.
    Step(Frames(2.0f));
    EXPECT_EQ(ShowingLines(*hud_), 0);
    EXPECT_EQ(hud_->currentUISkillIndex, 0);
}

// The fight's names and numbers were made while the step loaded: showing
// them rasterises nothing mid-fight.
TEST_F(HudTest, NamesAndNumbersOfTheFightMakeNoGlyph) {
    // Sums the glyphs of both fonts, so a glyph newly made in either one changes the result.
    const auto glyphs = [this] {
        return engine().ui().GetFont(false).glyphCount() + engine().ui().GetFont(true).glyphCount();
    };
    // Taken after the fixture has built the HUD and before the first text is set, so only glyphs
    // made by the calls below can raise the count.
    const int before = glyphs();
    hud_->SetKillInfo("Player0004821", "Player0000137");
    hud_->SetKillUserInfo("Player0004821", "Player0000137");
    hud_->SetAliveCount(37);
    hud_->SetKillCount(12);
    hud_->SetDamageUI(0, 185, {0.0f, 1.0f, 0.0f});
    hud_->SetHit(1);
    // The new texts get two frames on screen before the second count, so glyphs made only while
    // drawing would be counted too.
    Step(2);
    EXPECT_EQ(glyphs(), before);
}

TEST_F(HudTest, ANewKillLineNeverReplacesAShowingOne) {
    hud_->SetKillInfo("a", "x");
    hud_->SetKillInfo("b", "x");
    Step(Frames(1.0f));
    hud_->SetKillInfo("c", "x");
    ASSERT_EQ(ShowingLines(*hud_), 3);
    EXPECT_EQ(Killer(hud_->UIKillList[2]), "c");
    // The first two are gone, the third shows: a new line takes the lowest free one.
    Step(Frames(1.2f));
    hud_->SetKillInfo("d", "x");
    EXPECT_EQ(Killer(hud_->UIKillList[0]), "d");
    EXPECT_TRUE(Shown(hud_->UIKillList[2]));
    EXPECT_EQ(Killer(hud_->UIKillList[2]), "c");
    // Hiding a line doesn't clear its text: slot 1 still holds the old name although it no longer
    // shows.
    EXPECT_EQ(Killer(hud_->UIKillList[1]), "b");
    EXPECT_FALSE(Shown(hud_->UIKillList[1]));
}

// Checks which template a number is copied from, its text, and the exact frame on which it goes
// back to its pool.
TEST_F(HudTest, DamageNumbersTakeTheirTeamsStyleGrowByOneAndReturnAfterHalfASecond) {
    struct Case {
        int team;
        const char* style;
    };
    // Adds the blow's critical flag and the expected text to the team and style, which is why each
    // case below has an inner pair of braces.
    struct Styled : Case {
        bool critical;
        const char* text;
    };
    // A critical blow of the player's reads apart; one taken stays red.
    for (const Styled& c :
         {Styled{{0, "DamageUIBlue"}, false, "42"}, Styled{{1, "DamageUIRed"}, false, "42"},
          Styled{{2, "DamageUIRed"}, false, "42"}, Styled{{0, "DamageUICritical"}, true, "42!"},
          Styled{{1, "DamageUIRed"}, true, "42"}}) {
        SCOPED_TRACE(c.style);
        hud_->SetDamageUI(c.team, 42, {0.0f, 3.0f, 0.0f}, c.critical);
        // Exactly one, because each case steps half a second at its end and so leaves the list
        // empty for the next.
        ASSERT_EQ(hud_->DamageUIAllocList.size(), 1u);
        // The reference stays usable after the number has left the list, because the object is
        // hidden and kept for reuse, not destroyed.
        GameObject& shown = *hud_->DamageUIAllocList.back().item;
        EXPECT_EQ(shown.name(), c.style);
        EXPECT_TRUE(shown.activeSelf());
        EXPECT_EQ(shown.GetComponentInChildren<Text>()->text(), c.text);
        Step(Frames(0.5f));
        EXPECT_TRUE(hud_->DamageUIAllocList.empty());
        EXPECT_FALSE(shown.activeSelf());
    }

    // Twelve numbers at once from a pool of eleven: one more copy is made.
    for (int i = 0; i < 12; ++i) {
        hud_->SetDamageUI(0, i, {0.0f, 3.0f, 0.0f});
    }
    EXPECT_TRUE(hud_->DamageUIBlueList.empty());
    EXPECT_EQ(hud_->DamageUIAllocList.size(), 12u);
    // One frame short of half a second all twelve must still show; the single step after it takes
    // them all back together.
    Step(Frames(0.5f) - 1);
    EXPECT_EQ(hud_->DamageUIAllocList.size(), 12u);
    Step();
    EXPECT_TRUE(hud_->DamageUIAllocList.empty());
    // The extra copy stays in the pool, so the blue one has grown from 11 to 12 while the red one,
    // which never ran out, keeps its 11.
    EXPECT_EQ(hud_->DamageUIBlueList.size(), 12u);
    EXPECT_EQ(hud_->DamageUIRedList.size(), 11u);
}

// Runs real blows through the fighters, so it covers the path from Attacked to the HUD and not
// just the HUD's own call. Only the player is attached to the HUD.
TEST_F(HudTest, TheFighterShowsTheBlowsThePlayerDealsInBlueAndTakesInRed) {
    PlayCharacter& player = Spawn(0, {0.0f, 0.0f, 0.0f});
    PlayCharacter& bot = Spawn(1, {3.0f, 0.0f, 0.0f});
    PlayCharacter& other = Spawn(2, {-3.0f, 0.0f, 0.0f});
    match_->characterListAll = {&player.gameObject(), &bot.gameObject(), &other.gameObject()};
    hud_->Attach(player);
    Step(Frames(3.5f));

    // Names the newest number on show. An empty list has no back element to read, so it answers
    // "none" for that case.
    const auto styleOfLast = [&] {
        return hud_->DamageUIAllocList.empty() ? std::string("none")
                                               : hud_->DamageUIAllocList.back().item->name();
    };
    bot.Attacked(0, 10.0f, false, true, true);
    EXPECT_EQ(styleOfLast(), "DamageUIBlue");
    EXPECT_TRUE(Shown(hud_->HitMessage));
    player.Attacked(1, 10.0f, false, true, true);
    EXPECT_EQ(styleOfLast(), "DamageUIRed");
    EXPECT_TRUE(Shown(hud_->hpAlert));
    // The red number from the player's own wound must be gone first, or the next check would find
    // it instead of "none".
    Step(Frames(0.5f));
    // A blow between two fighters who are not the player makes no number at all.
    other.Attacked(1, 10.0f, false, true, true);
    EXPECT_EQ(styleOfLast(), "none");
}

// Covers two kinds of timer: a repeated hit notice keeps its first timer running, while a repeated
// HP flash starts its time afresh.
TEST_F(HudTest, TimedNoticesHideThemselvesAndTheHPFlashRestarts) {
    hud_->SetHit(1);
    EXPECT_TRUE(Shown(hud_->HitMessage));
    EXPECT_FALSE(Shown(hud_->HitCriticalMessage));
    Step(Frames(1.0f));
    // A second call starts a second timer; the first still hides it on time.
    hud_->SetHit(1);
    // Now 1.5 s after the first call but only 0.5 s after the second, so it is the first call's
    // timer that hides the notice.
    Step(Frames(0.5f));
    EXPECT_FALSE(Shown(hud_->HitMessage));
    hud_->SetHit(2);
    EXPECT_TRUE(Shown(hud_->HitCriticalMessage));
    EXPECT_FALSE(Shown(hud_->HitMessage));

    hud_->SetHPAlert();
    Step(Frames(0.4f));
    hud_->SetHPAlert();
    // The flash is still on 0.7 s after the first call and gone 0.5 s after the second, so the
    // second call must have replaced the first timer.
    Step(Frames(0.3f));
    EXPECT_TRUE(Shown(hud_->hpAlert));
    Step(Frames(0.2f));
    EXPECT_FALSE(Shown(hud_->hpAlert));

    hud_->SetKillUserInfo("Me", "Bot");
    EXPECT_EQ(TextOf(hud_->killMessage), "Bot has slain by Me");
    hud_->SetKilledUserInfo("Bot", 1, 7);
    EXPECT_EQ(TextOf(hud_->killedMessage), "You were killed by Bot");
    EXPECT_EQ(TextOf(hud_->killUserLv), "7");
    // Both messages were set in the same frame. The kill notice is gone after 2 s, while the
    // notice of the player's own death outlasts it and is gone after 3 s.
    Step(Frames(2.0f));
    EXPECT_FALSE(Shown(hud_->killMessage));
    EXPECT_TRUE(Shown(hud_->killedMessage));
    Step(Frames(1.0f));
    EXPECT_FALSE(Shown(hud_->killedMessage));
}

// Each call must return without effect while the HUD's object is inactive, and must not take
// anything out of a pool either.
TEST_F(HudTest, AHiddenHUDStartsNoNoticeAndNoNumber) {
    hud_->gameObject().SetActive(false);
    hud_->SetHit(1);
    hud_->SetLvupMessage();
    hud_->SetHPAlert();
    hud_->SetDamageUI(0, 5, {0.0f, 3.0f, 0.0f});
    hud_->SetKillInfo("a", "b");
    hud_->SetExpEffect({100.0f, 100.0f});
    EXPECT_FALSE(Shown(hud_->HitMessage));
    EXPECT_FALSE(Shown(hud_->LvupMessage));
    EXPECT_FALSE(Shown(hud_->hpAlert));
    EXPECT_TRUE(hud_->DamageUIAllocList.empty());
    EXPECT_EQ(hud_->currentUISkillIndex, 0);
    // A spark sent out would have left 10 here.
    EXPECT_EQ(hud_->AddExpEffectList.size(), 11u);
}

// Above ten seconds the time reads as two-digit minutes and seconds, so 125 = 2 * 60 + 5 gives
// "02:05". From ten down it is the bare number in the warning colour; 11 and 10 stand on either
// side of that change.
TEST_F(HudTest, GameTimeShowsMinutesAndSecondsAndWarnsAtTen) {
    struct Case {
        int remain;
        const char* text;
        bool warning;
    };
    for (const Case& c : {Case{125, "02:05", false}, Case{60, "01:00", false},
                          Case{11, "00:11", false}, Case{10, "10", true}, Case{3, "3", true}}) {
        SCOPED_TRACE(c.remain);
        hud_->SetGameTime(c.remain);
        EXPECT_EQ(TextOf(hud_->gameTimeText), c.text);
        EXPECT_EQ(hud_->gameTimeText->color,
                  c.warning ? hud_->gameTimeWarningColor : hud_->gameTimeNormalColor);
    }
}

TEST_F(HudTest, PauseOpensOnceAndTheBackgroundOpensItOnlyWhereAllowed) {
    hud_->OnGamePause();
    // Pauses are not counted: after two of them a single continue closes the panel.
    hud_->OnGamePause();
    EXPECT_TRUE(hud_->IsGamePauseOpen());
    EXPECT_FALSE(Shown(hud_->Button_GamePause));
    hud_->OnGameContinue();
    EXPECT_FALSE(hud_->IsGamePauseOpen());
    EXPECT_TRUE(Shown(hud_->Button_GamePause));
    // A continue without an open panel changes nothing, so the pause button stays.
    hud_->OnGameContinue();
    EXPECT_TRUE(Shown(hud_->Button_GamePause));

    // The respawn offer forbids pausing while it is open.
    hud_->SetGamePauseFlag(false);
    engine().SetApplicationPaused(true);
    engine().SetApplicationPaused(false);
    EXPECT_FALSE(hud_->IsGamePauseOpen());
    hud_->SetGamePauseFlag(true);
    engine().SetApplicationPaused(true);
    EXPECT_TRUE(hud_->IsGamePauseOpen());
    // Coming back to the application doesn't close the panel, which is why the first back key
    // below closes it and the second opens it again.
    engine().SetApplicationPaused(false);

    // The back key toggles the panel.
    EXPECT_TRUE(hud_->GoToBack());
    EXPECT_FALSE(hud_->IsGamePauseOpen());
    EXPECT_TRUE(hud_->GoToBack());
    EXPECT_TRUE(hud_->IsGamePauseOpen());
}

// Follows an offer from the fighter to the cards, and the pick from a card back into the fighter's
// skill list.
TEST_F(HudTest, TheSkillChoiceShowsTheOfferAndAPickGoesToThePlayer) {
    PlayCharacter& player = Spawn(0, {0.0f, 0.0f, 0.0f});
    match_->CharacterMy = &player;
    hud_->Attach(player);
    EXPECT_FALSE(hud_->IsShowSelectSkill());
    // The offer goes in through the fighter's own hud and must come out on hud_, which works only
    // because Attach has joined the two.
    player.hud.ShowSelectSkills({SkillType::moveSpeed, SkillType::poison, SkillType::weaponSize});
    EXPECT_TRUE(player.hud.IsShowSelectSkill());
    ASSERT_EQ(hud_->selectSkillItem.size(), 3u);
    // The cards keep the order of the offer, so the second card holds the second skill.
    EXPECT_EQ(hud_->selectSkillItem[1]->skill, SkillType::poison);
    // The card's reel settles on its skill.
    Step(Frames(0.4f));
    EXPECT_EQ(TextOf(hud_->selectSkillItem[1]->skillName), "NoData");

    hud_->selectSkillItem[0]->OnSelectSkill();
    EXPECT_FALSE(hud_->IsShowSelectSkill());
    // The fighter had not learnt this skill before, so the pick adds it at level 1.
    ASSERT_TRUE(player.skillList.contains(SkillType::moveSpeed));
    EXPECT_EQ(player.skillList.at(SkillType::moveSpeed).level, 1);
    // Taking the skill shows what it was for a while.
    EXPECT_TRUE(Shown(hud_->selectSkillResult));
    Step(Frames(2.0f));
    EXPECT_FALSE(Shown(hud_->selectSkillResult));
}

// Sends one spark and finds its arrival by the pool growing back to 11. The bar's flash must start
// with the arrival and not earlier.
TEST_F(HudTest, ExperienceSparkFliesToTheBarFlashesItAndComesBack) {
    hud_->SetExpEffect({640.0f, 360.0f});
    ASSERT_EQ(hud_->AddExpEffectList.size(), 10u);
    int frames = 0;
    // The limit of 120 frames makes a spark that never returns fail the test instead of looping
    // forever.
    while (hud_->AddExpEffectList.size() < 11u && frames < 120) {
        EXPECT_FALSE(Shown(hud_->ExpHit));
        Step();
        ++frames;
    }
    // The flight takes a little over half a second.
    EXPECT_NEAR(frames, 34, 2);
    EXPECT_TRUE(Shown(hud_->ExpHit));
    // One frame more than the flash's tenth of a second, so the check doesn't fall on the very
    // frame that ends it.
    Step(Frames(0.1f) + 1);
    EXPECT_FALSE(Shown(hud_->ExpHit));
}

TEST_F(HudTest, ReadySignsCountersLevelAndTownFollowTheMatch) {
    struct Case {
        int state;
        bool ready;
        bool start;
    };
    // State 1 shows the ready sign, 2 and 7 the start sign, and 3 neither. The cases run on one
    // HUD, so each call must also take down the sign the call before it put up.
    for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{7, false, true},
                          Case{3, false, false}}) {
        hud_->SetReady(c.state);
        EXPECT_EQ(Shown(hud_->readyText), c.ready) << c.state;
        EXPECT_EQ(Shown(hud_->readyStart), c.start) << c.state;
    }
    hud_->SetAliveCount(12);
    hud_->SetKillCount(3);
    hud_->SetPlayLv(4);
    hud_->SetPlayExpGauge(0.25f);
    EXPECT_TRUE(Shown(hud_->AliveInfo));
    EXPECT_EQ(TextOf(hud_->AliveCount), "12");
    EXPECT_EQ(TextOf(hud_->KillCountText), "3");
    EXPECT_EQ(TextOf(hud_->playLevel), "Lv 4");
    EXPECT_FLOAT_EQ(hud_->playExpGauge->value(), 0.25f);

    EXPECT_FALSE(Shown(hud_->TownUI));
    hud_->ShowTownButtons();
    EXPECT_TRUE(Shown(hud_->TownUI));
    // Preparing the HUD for a fight must hide the town's part, or it would stay over the next
    // stage.
    hud_->InitPlay();
    EXPECT_FALSE(Shown(hud_->TownUI));
}

TEST_F(HudTest, ResetTakesBackEverythingLentAndZeroesTheKills) {
    UIHPInfo* bar = hud_->AllocHP();
    UIHPInfo* label = hud_->AllocHPText();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(label, nullptr);
    // Made active so that the later check can tell a bar hidden by the reset from one that never
    // showed.
    bar->gameObject().SetActive(true);
    hud_->SetDamageUI(0, 9, {0.0f, 3.0f, 0.0f});
    hud_->SetDamageUI(1, 9, {0.0f, 3.0f, 0.0f});
    // Indicators are addressed by slot and not lent out: this one stays in IndicatorList, so the
    // reset has only to hide it.
    hud_->SetIndicator(2, 7, {0.05f, 0.5f});
    EXPECT_TRUE(Shown(hud_->IndicatorList[2]));
    EXPECT_EQ(TextOf(hud_->IndicatorTextList[2]->gemAmount), "7");
    hud_->SetKillCount(5);

    hud_->ResetHUD();
    EXPECT_TRUE(hud_->HPUIAllocList.empty());
    EXPECT_TRUE(hud_->HPUITextAllocList.empty());
    EXPECT_EQ(hud_->HPUIList.size(), 50u);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_TRUE(hud_->DamageUIAllocList.empty());
    // Back to the full 11, so the number still on show was returned and not merely hidden.
    EXPECT_EQ(hud_->DamageUIBlueList.size(), 11u);
    EXPECT_EQ(hud_->DamageUIRedList.size(), 11u);
    EXPECT_FALSE(Shown(hud_->IndicatorList[2]));
    EXPECT_EQ(TextOf(hud_->KillCountText), "0");
}

// Unlike the damage numbers, which add a copy when their pool runs dry, the bars stop at 50 and
// the next request gets null. A caller has to be ready for that.
TEST_F(HudTest, HPBarsDoNotGrowPastTheirFifty) {
    for (int i = 0; i < 50; ++i) {
        ASSERT_NE(hud_->AllocHP(), nullptr);
    }
    EXPECT_EQ(hud_->AllocHP(), nullptr);
    UIHPInfo* bar = hud_->HPUIAllocList.front().Get();
    hud_->ReleaseHP(*bar);
    // A second release of the same bar returns nothing twice.
    hud_->ReleaseHP(*bar);
    // Listed twice, the same bar could be lent to two fighters at once.
    EXPECT_EQ(hud_->HPUIList.size(), 1u);
    // It is the only free bar, so the next request must get this very one.
    EXPECT_EQ(hud_->AllocHP(), bar);
}

TEST_F(HudTest, TownLabelsAndTheContinueButtonSitWhereTheyAreAsked) {
    hud_->ShowTownUI(true);
    hud_->SetTownUIPosition({200.0f, 300.0f}, {900.0f, 400.0f});
    Step();
    // The label is placed by its pivot and not by a corner, so the pivot's point on screen is
    // worked out from the rectangle: its lower corner plus the pivot's share of the size.
    const glm::vec2 healer = hud_->HealerInfo->screenRect().min +
                             hud_->HealerInfo->screenRect().size * hud_->HealerInfo->pivot;
    EXPECT_NEAR(healer.x, 200.0f, 0.5f);
    EXPECT_NEAR(healer.y, 300.0f, 0.5f);

    int continued = 0;
    hud_->ShowContinue([&] { ++continued; });
    EXPECT_TRUE(Shown(hud_->buttonConinue));
    hud_->OnContinue();
    // The second press must not run the callback again; the first has already used it up and
    // hidden the button.
    hud_->OnContinue();
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(Shown(hud_->buttonConinue));
}

}  // namespace gemfall::test

namespace gemfall::test {
namespace {

// The comparisons are strict, so rectangles that only share an edge don't overlap: one from 0 to
// 10 and one from 10 to 20 are apart.
bool Overlap(const UIRect& a, const UIRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Tells whether a rectangle lies within a window whose lower left corner is at 0, 0. Half a pixel
// beyond an edge still counts as inside, so rounding in the scaled layout doesn't fail a test.
bool Inside(const UIRect& inner, glm::vec2 window) {
    constexpr float kSlack = 0.5f;
    return inner.min.x >= -kSlack && inner.min.y >= -kSlack && inner.max().x <= window.x + kSlack &&
           inner.max().y <= window.y + kSlack;
}

// The object must have a RectTransform; the result is used without a check.
const RectTransform& RectOf(const GameObject& object) {
    return *object.GetComponent<RectTransform>();
}

}  // namespace

// At every interface scale and window shape the top row keeps its pieces
// apart and on screen, the big signs of the middle stay under it, the skill
// choice stays below the middle where the player's fighter stands, and a
// damage number starts on the point it was given.
TEST_F(HudTest, TheHudIsLaidOutForEveryScaleAndWindow) {
    const glm::ivec2 windows[] = {{1280, 720}, {1920, 1080}, {800, 600}, {2560, 1080}};
    const float scales[] = {0.75f, 1.0f, 1.25f, 1.5f, 2.0f};
    hud_->ShowSelectSkills({SkillType::moveSpeed, SkillType::poison, SkillType::weaponSize});
    hud_->SetAliveCount(12);
    hud_->SetKillCount(3);
    // The text's parent is measured, so the whole level piece counts and not just its letters.
    const GameObject& level = hud_->playLevel->transform().parent()->gameObject();
    const std::vector<GameObject*> signs{hud_->readyText.Get(),   hud_->readyStart.Get(),
                                         hud_->HitMessage.Get(),  hud_->HitCriticalMessage.Get(),
                                         hud_->LvupMessage.Get(), hud_->victoryBanner.Get(),
                                         hud_->defeatBanner.Get()};
    // All signs are up together only so that each can be measured. They are compared with the top
    // row, not with one another.
    for (GameObject* sign : signs) {
        sign->SetActive(true);
    }
    for (const glm::ivec2 window : windows) {
        for (const float scale : scales) {
            SCOPED_TRACE(testing::Message() << window.x << "x" << window.y << " at " << scale);
            engine().input().windowSize = window;
            engine().ui().SetUserScale(scale);
            // One frame lays the canvas out at its new size, the next the HUD.
            Step(2);
            const glm::vec2 size(window);
            const std::vector<const GameObject*> row{&level, &hud_->playExpGauge->gameObject(),
                                                     hud_->AliveInfo.Get(), hud_->KillCount.Get(),
                                                     hud_->Button_GamePause.Get()};
            for (std::size_t i = 0; i < row.size(); ++i) {
                const UIRect a = RectOf(*row[i]).screenRect();
                EXPECT_TRUE(Inside(a, size)) << row[i]->name();
                // Starting at i + 1 takes each pair once: five pieces make ten pairs.
                for (std::size_t j = i + 1; j < row.size(); ++j) {
                    EXPECT_FALSE(Overlap(a, RectOf(*row[j]).screenRect()))
                        << row[i]->name() << " and " << row[j]->name();
                }
            }
            // Screen y grows upwards, so the row's lower edge is the smallest min.y among its
            // pieces. The search starts from the window's top.
            float rowBottom = size.y;
            for (const GameObject* piece : row) {
                rowBottom = std::min(rowBottom, RectOf(*piece).screenRect().min.y);
            }
            for (const GameObject* sign : signs) {
                const UIRect box = RectOf(*sign).screenRect();
                EXPECT_LE(box.max().y, rowBottom + 0.5f) << sign->name();
                EXPECT_GE(box.min.y, 0.0f) << sign->name();
            }
            const UIRect choice = RectOf(*hud_->selectSkills).screenRect();
            EXPECT_TRUE(Inside(choice, size));
            EXPECT_LT(choice.max().y, size.y * 0.5f);

            const glm::vec3 hit{1.0f, 1.4f, 2.0f};
            hud_->SetDamageUI(0, 25, hit);
            // The expected point is taken before the step, as the number moves off it once frames
            // run.
            const glm::vec3 aimed = camera_->WorldToScreenPoint(hit);
            Step();
            // A pass runs three frames but a number lives for half a second, so numbers from
            // earlier passes are still in the list. The last entry is this pass's own.
            const GameObject& number = *hud_->DamageUIAllocList.back().item;
            const glm::vec2 shown = RectOf(number).screenRect().center();
            EXPECT_NEAR(shown.x, aimed.x, 1.0f);
            // It has begun to rise, by a little of the canvas.
            EXPECT_GE(shown.y, aimed.y - 1.0f);
            // At most a tenth of the window's height, for example 72 pixels of 720.
            EXPECT_LE(shown.y, aimed.y + 0.1f * size.y);
        }
    }
}

}  // namespace gemfall::test
