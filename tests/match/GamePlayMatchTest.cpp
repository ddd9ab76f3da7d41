/*
 * Plays whole matches frame by frame through the match manager: the ready signs, the fight, the
 * town between steps and the final result. The tests set the steps, start one, kill chosen
 * fighters and then let enough frames pass for the next change. What the player would see or
 * answer goes through the fixture's view, which records the notices and gives the preset answers
 * to offers. Places, refills, profile progress and steps that cannot start are checked on the way.
 */
#include "fighter/NPCCharacter.h"
#include "match/MatchFixture.h"
#include "profile/UserDataManager.h"

namespace gemfall::test {
namespace {

using MatchState = GamePlayState;

TEST_F(MatchTest, AStageOfThreeStepsIsClearedThroughTheTownAndPaysEveryPlace) {
    // A step is given as the number of fighters on the field at once, the player included, and the
    // total that enters over the step.
    SetSteps({{3, 3}, {2, 2}, {2, 2}});
    match_->StartPlay(1, 1);
    EXPECT_EQ(match_->GetCurrentState(), MatchState::ready);
    EXPECT_EQ(view_.readySigns, (std::vector<int>{1}));
    ASSERT_EQ(match_->characterListLive.size(), 3u);
    EXPECT_EQ(Player().GetPlayerIndex(), 0);
    EXPECT_FALSE(Player().isReady);
    // The first sign shows at once; two seconds and a few frames bring the other two and the start
    // of play.
    Step(125);
    EXPECT_EQ(view_.readySigns, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(match_->GetCurrentState(), MatchState::play);
    EXPECT_EQ(view_.aliveCount, 3);
    for (const ObjectRef<GameObject>& entry : match_->characterListLive) {
        EXPECT_TRUE(entry->GetComponent<PlayCharacter>()->isReady);
    }
    // Every fighter on its own spawn point.
    const auto bots = Bots();
    ASSERT_EQ(bots.size(), 2u);
    EXPECT_GT(glm::distance(bots[0]->transform().position(), bots[1]->transform().position()),
              1.0f);

    // The second argument is the killer's index, and 0 is the player, so this kill reaches both
    // the feed and the player's own notices.
    Kill(*bots[0], 0);
    EXPECT_EQ(view_.aliveCount, 2);
    EXPECT_EQ(view_.killFeed.size(), 1u);
    EXPECT_EQ(view_.myKills.size(), 1u);
    Kill(*bots[1], 0);
    EXPECT_EQ(match_->GetCurrentState(), MatchState::gameend);
    EXPECT_EQ(match_->resultRank, (std::vector<int>{1}));
    EXPECT_FALSE(Player().isReady) << "the last one standing stops";
    // The offer of the next step comes about a second after the end: step 2 of 3.
    Step(61);
    EXPECT_EQ(view_.nextSteps, (std::vector<std::pair<int, int>>{{2, 3}}));

    // The town: free to climb, one spawn point; the gate leads on.
    match_->RunNextStep();
    Step(31);
    EXPECT_EQ(view_.townButtons, 1);
    EXPECT_FALSE(Player().GetCharacterInfo()->heightLock);
    EXPECT_TRUE(Player().isReady);
    match_->EnterNextStep();
    match_->EnterNextStep();
    // 31 frames cover the way out of the town and 125 the ready signs of the new step.
    Step(31 + 125);
    EXPECT_EQ(match_->currentStageStep, 2);
    EXPECT_EQ(match_->GetCurrentState(), MatchState::play);
    EXPECT_TRUE(Player().GetCharacterInfo()->heightLock);
    EXPECT_EQ(Bots().size(), 1u) << "the gate let only one step start";
    KillAllBots();
    Step(61);
    match_->RunNextStep();
    Step(31);
    match_->EnterNextStep();
    Step(31 + 125);
    KillAllBots();
    Step(61);
    ASSERT_TRUE(view_.result.has_value());
    // One place is added for each step played.
    EXPECT_EQ(match_->resultRank, (std::vector<int>{1, 1, 1}));
    // The result adds up the steps: three first places make 300 gold and 30 experience. The kills
    // are 2 + 1 + 1 = 4.
    EXPECT_EQ(view_.result->gold, 300);
    EXPECT_EQ(view_.result->exp, 30);
    EXPECT_EQ(view_.result->killCount, 4);

    match_->ExitPlay();
    Step(2);
    EXPECT_TRUE(match_->characterListLive.empty());
    // The last one killed goes too, with what it held.
    EXPECT_EQ(match_->CharacterRed->transform().childCount(), 0);
    EXPECT_TRUE(match_->FootPrintAllocList.empty());
    EXPECT_EQ(stages_->transform().childCount(), 0);
}

// A step that cannot start ends the match with the reason, in the lobby
// from step 1 and from the town later, instead of leaving a match that never
// begins.
TEST_F(MatchTest, AStepThatCannotStartEndsTheMatchSayingWhy) {
    SetSteps({{2, 2}, {2, 2}});
    const LogCapture log;
    // A refused start ends the match within the call, so the state can be checked without a frame
    // passing.
    match_->StartPlay(99, 1);
    EXPECT_EQ(match_->GetCurrentState(), MatchState::gameend);
    EXPECT_TRUE(
        log.Contains("Stage 99 step 1 cannot start: there is no stage 99 in the stage table"));
    match_->StartPlay(1, 3);
    EXPECT_TRUE(log.Contains("stage 1 has 2 steps, no step 3"));
    EXPECT_TRUE(match_->characterListLive.empty()) << "nobody was placed";
    EXPECT_TRUE(view_.readySigns.empty());

    // An arena whose stage file was refused leaves an empty slot.
    SetSteps({{2, 2}, {2, 2, 2}});
    // The third number of the second step names its arena, 2; this adds that arena's slot with
    // nothing in it. Step 1 still starts, so the failure comes only on leaving the town.
    stages_->stageList.emplace_back();
    StartStep(1);
    KillAllBots();
    Step(61);
    match_->RunNextStep();
    Step(31);
    ASSERT_EQ(view_.townButtons, 1);
    match_->EnterNextStep();
    Step(31);
    EXPECT_TRUE(log.Contains("Stage 1 step 2 cannot start: its arena 2 is not there"));
    // One notice for each refusal: no such stage, no such step, no arena.
    EXPECT_EQ(view_.cannotStart.size(), 3u);
    EXPECT_EQ(match_->GetCurrentState(), MatchState::gameend);
    Step(2);
    EXPECT_TRUE(match_->characterListLive.empty()) << "the town is left";
    EXPECT_EQ(stages_->transform().childCount(), 0);
}

// A profile in memory, on fighter 1, whose furthest stage is `stageNo` with
// `step` of its steps cleared.
UserDataManager& ProfileAt(int stageNo, int step) {
    // The fields are written on the shared instance and that same object is returned, so a test
    // sees through it what the match records later.
    UserDataManager& profile = *UserDataManager::instance();
    profile.userData.currentSelectCharacterNo = 1;
    profile.userData.currentStageNo = stageNo;
    profile.userData.currentStageStep = step;
    return profile;
}

TEST_F(MatchTest, ReplayingAnEarlierStageToItsClearLeavesTheFurthestStageAndItsStep) {
    UserDataManager& profile = ProfileAt(3, 1);
    SetSteps({{2, 2}, {2, 2}, {2, 2}});
    StartStep();
    // Clears steps 1 and 2 and passes the town after each, which leads into step 3. Step 2 is the
    // telling one: it is higher than the recorded 1, so comparing steps without comparing stages
    // would raise the record to 2.
    for (int step = 1; step <= 2; ++step) {
        KillAllBots();
        EXPECT_EQ(profile.GetCurrentStageNo(), 3) << "after step " << step;
        EXPECT_EQ(profile.GetCurrentStageStep(), 1)
            << "step " << step << " of stage 1 is no step of stage 3";
        Step(61);
        match_->RunNextStep();
        Step(31);
        match_->EnterNextStep();
        Step(31 + 125);
    }
    ASSERT_EQ(match_->currentStageStep, 3);
    KillAllBots();
    Step(61);
    ASSERT_TRUE(view_.result.has_value()) << "stage 1 is cleared";
    EXPECT_EQ(profile.GetCurrentStageNo(), 3) << "no later stage is locked again";
    EXPECT_EQ(profile.GetCurrentStageStep(), 1);
}

TEST_F(MatchTest, ClearingTheFurthestStageRecordsItsStepsThenOpensTheNext) {
    UserDataManager& profile = ProfileAt(1, 0);
    SetSteps({{2, 2}, {2, 2}});
    StartStep();
    KillAllBots();
    EXPECT_EQ(profile.GetCurrentStageNo(), 1);
    // The step is recorded at the clearing death itself, before the frames that lead to the next
    // offer.
    EXPECT_EQ(profile.GetCurrentStageStep(), 1);

    Step(61);
    match_->RunNextStep();
    Step(31);
    match_->EnterNextStep();
    Step(31 + 125);
    KillAllBots();
    Step(61);
    ASSERT_TRUE(view_.result.has_value());
    EXPECT_EQ(profile.GetCurrentStageNo(), 2);
    // Opening a new stage sets the step count back to 0, since none of its steps is cleared yet.
    EXPECT_EQ(profile.GetCurrentStageStep(), 0);
}

TEST_F(MatchTest, APlayerKilledTwiceLosesWithOneOfferAndThePlaceCountsTheDead) {
    SetSteps({{4, 4}});
    // Accepts the offer to respawn; the tests that leave this unset have it declined.
    view_.respawnAnswer = 1;
    StartStep();
    auto bots = Bots();
    ASSERT_EQ(bots.size(), 3u);
    Kill(*bots[0], 2);
    EXPECT_EQ(view_.aliveCount, 3);
    EXPECT_TRUE(view_.myKills.empty()) << "a bot's kill is no notice of the player's";

    Kill(Player(), 2);
    EXPECT_EQ(view_.respawnOffers, 1);
    EXPECT_EQ(match_->GetCurrentState(), MatchState::play);
    EXPECT_EQ(Player().GetCurrentState(), PlayCharacter::CharacterState::none) << "respawned";
    EXPECT_TRUE(Player().Immortal());
    // Gives the immortality after the respawn time to run out, so that the second kill counts.
    Step(200);
    Kill(Player(), 3);
    EXPECT_EQ(view_.respawnOffers, 1) << "one offer a step";
    EXPECT_EQ(match_->GetCurrentState(), MatchState::gameend);
    // Four entered, one bot died: the player is third.
    EXPECT_EQ(match_->resultRank, (std::vector<int>{3}));
    Step(61);
    ASSERT_TRUE(view_.result.has_value());
    EXPECT_EQ(view_.result->rank, 3);
    EXPECT_EQ(view_.result->gold, 40);
}

TEST_F(MatchTest, ADeclinedOfferOrALonePlayerEndsTheStepAtOnce) {
    SetSteps({{3, 3}});
    StartStep();
    Kill(Player(), 1);
    EXPECT_EQ(view_.respawnOffers, 1);
    EXPECT_EQ(match_->GetCurrentState(), MatchState::gameend);
    // Three entered and nobody had died before the player, so the place is 3 - 0 = 3.
    EXPECT_EQ(match_->resultRank, (std::vector<int>{3}));
}

TEST_F(MatchTest, BotsAreRefilledOneASecondUntilTheTotalHasEntered) {
    SetSteps({{3, 5}});
    StartStep();
    EXPECT_EQ(match_->activeCharacterCount, 3);
    auto bots = Bots();
    Kill(*bots[0], 0);
    EXPECT_EQ(match_->characterListLive.size(), 2u);
    Step(61);
    EXPECT_EQ(match_->characterListLive.size(), 3u);
    EXPECT_EQ(match_->activeCharacterCount, 4);
    PlayCharacter* newcomer = Bots().back();
    // A refill takes the raised count as its index, so the fourth to enter is 4 and index 3 stays
    // unused.
    EXPECT_EQ(newcomer->GetPlayerIndex(), 4);
    EXPECT_TRUE(newcomer->isReady);

    // While the field is full nobody comes.
    Step(120);
    EXPECT_EQ(match_->activeCharacterCount, 4);
    for (PlayCharacter* bot : Bots()) {
        Kill(*bot, 0);
        break;
    }
    Step(61);
    EXPECT_EQ(match_->activeCharacterCount, 5);
    // The total has entered: the step runs down.
    Kill(*Bots().front(), 0);
    // Three seconds would be enough for several refills, but all five have entered, so the field
    // stays at two.
    Step(180);
    EXPECT_EQ(match_->activeCharacterCount, 5);
    EXPECT_EQ(match_->characterListLive.size(), 2u);
    Kill(*Bots().front(), 0);
    EXPECT_EQ(match_->GetCurrentState(), MatchState::gameend);
    EXPECT_EQ(match_->resultRank, (std::vector<int>{1}));
}

TEST_F(MatchTest, AStepForOneNeverBringsABot) {
    SetSteps({{1, 4}});
    StartStep();
    // Five seconds pass without a refill although the total of 4 is not reached: a field for one
    // is already full with the player.
    Step(300);
    EXPECT_EQ(match_->characterListLive.size(), 1u);
    EXPECT_EQ(match_->activeCharacterCount, 1);
}

TEST_F(MatchTest, AHealingItemMayDropAtTheClearingDeathButNotAtThePlayers) {
    // At 100 the drop is certain when it is allowed, so the result does not hang on chance.
    gameConfig_->hpItemDropProb = 100;
    // Seven will enter; the clearing death leaves six not yet dead.
    SetSteps({{2, 7}});
    StartStep();
    Kill(*Bots().front(), 0);
    // With two on the field, the only bot's death leaves the player alone. That ends the step at
    // once, although five of the seven have not entered.
    EXPECT_EQ(match_->GetCurrentState(), MatchState::gameend);
    EXPECT_EQ(match_->createHPItemList.size(), 1u);

    SetSteps({{2, 7}});
    match_->StartPlay(1, 1);
    EXPECT_TRUE(match_->createHPItemList.empty()) << "a new step takes the items back";
    Step(125);
    Kill(Player(), 1);
    EXPECT_TRUE(match_->createHPItemList.empty());
}

TEST_F(MatchTest, MonstersTakeIndexesAfterTheBotsAndTheirDeathsCountForThePlace) {
    // Three at once, five over the step: bots 1 and 2, refills 4 and 5.
    SetSteps({{3, 5}});
    // The monsters have to be added before StartStep, which places them.
    AddMonsters(2);

    StartStep();
    ASSERT_EQ(match_->characterListNPC.size(), 2u);
    PlayCharacter& npc = *match_->characterListNPC[0]->GetComponent<PlayCharacter>();
    PlayCharacter& second = *match_->characterListNPC[1]->GetComponent<PlayCharacter>();
    // Monsters are numbered from one past the step's total: 5 + 1 = 6, then 7. Refills go no
    // higher than 5, so GetPlayCharacter cannot confuse the two.
    EXPECT_EQ(npc.GetPlayerIndex(), 6);
    EXPECT_EQ(second.GetPlayerIndex(), 7);
    EXPECT_EQ(npc.GetTeamSide(), PlayerID::npc);
    EXPECT_TRUE(npc.isReady);
    EXPECT_FLOAT_EQ(npc.GetHP(), 50.0f);
    EXPECT_EQ(match_->GetPlayCharacter(6), &npc);
    EXPECT_EQ(match_->characterListLive.size(), 3u) << "monsters are not in the running";

    Kill(npc, 0);
    EXPECT_TRUE(view_.killFeed.empty()) << "a monster's death is not in the feed";
    EXPECT_EQ(match_->dieCharacterCount, 1);
    // Refills take the indexes after the first bots', never a monster's.
    Kill(*Bots()[0], 0);
    Step(130);
    for (const PlayCharacter* bot : Bots()) {
        EXPECT_LT(bot->GetPlayerIndex(), 6);
    }
    EXPECT_EQ(match_->GetPlayCharacter(7), &second);
    Kill(Player(), 1);
    // Five are due over the step and two have died, one monster and one bot: 5 - 2 = 3.
    EXPECT_EQ(match_->resultRank, (std::vector<int>{3}));
}

TEST_F(MatchTest, AFallenPlayerPlacesNoBetterThanSecondHoweverManyMonstersFell) {
    SetSteps({{2, 2}});
    AddMonsters(2);
    StartStep();
    // Walks a copy of the list, so the loop stays valid even if a death takes the monster out of
    // the original.
    for (const ObjectRef<GameObject>& monster : std::vector(match_->characterListNPC)) {
        Kill(*monster->GetComponent<PlayCharacter>(), 1);
    }
    EXPECT_EQ(match_->dieCharacterCount, 2);
    Kill(Player(), 1);
    // Two in the step less two dead would give place 0; the place is held at 2, because the bot
    // still standing is first.
    EXPECT_EQ(match_->resultRank, (std::vector<int>{2}));
    Step(70);
    ASSERT_TRUE(view_.result);
    EXPECT_EQ(view_.result->rank, 2);
}

TEST_F(MatchTest, TheTownOffersHealAndASkillOnceAVisit) {
    SetSteps({{2, 2}, {2, 2}});
    StartStep();
    KillAllBots();
    Step(61);
    match_->RunNextStep();
    Step(31);
    // Lowered first so that the heal shows; it fills up to the base hp plus HPAdd.
    Player().currentHP = 10.0f;
    match_->CheckHealer();
    EXPECT_FLOAT_EQ(Player().GetHP(), Player().hp + Player().HPAdd);
    match_->CheckHealer();
    // The second CheckHealer brings no new offer, because the heal was taken on this visit. In
    // this list 1 is the healer's offer and 2 the skill's.
    EXPECT_EQ(view_.rewardOffers, (std::vector<int>{1}));
    view_.rewardAnswer = 0;
    match_->CheckAbility();
    match_->CheckAbility();
    EXPECT_EQ(view_.rewardOffers, (std::vector<int>{1, 2, 2})) << "declined: offered again";
}

}  // namespace
}  // namespace gemfall::test
