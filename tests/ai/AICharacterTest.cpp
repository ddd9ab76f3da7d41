/*
 * Checks what surrounds a brain's choice: how action scores become a pick, which template a
 * joining fighter gets its brain from, how death and pause stop it, and how brain data is read.
 * Fighters get their brain while joining, from the lists in config_, so a test changes or removes
 * the config before it joins anyone. The pick is tested on a brain without a fighter, since it
 * needs only the scores. The data tests read the shipped files first and then a small text with
 * deliberate mistakes, whose log lines are compared.
 */
#include <set>

#include "BrainFixture.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"

namespace gemfall::test {
namespace {

using Type = AIActionType;

TEST_F(BrainTest, APickLeadingBySixOrMoreIsTakenACloserOneIsACoinTossAndEdgesForbidStanding) {
    AICharacterPlayer& brain = GameObject::Create("Brain").AddComponent<AICharacterPlayer>();
    struct Case {
        std::array<int, 4> scores;  // Stand, Move, Attack, RunAway
        bool inside;
        std::set<Type> picks;
    };
    // Only the two highest scores matter: 40 against 34 leads by 6 and is taken, 40 against 35
    // leads by 5 and is tossed for. At the edge a leading Stand gives way to the runner-up, so 40
    // against 38 ends in Move whichever way the coin falls.
    const Case cases[] = {
        {{10, 20, 40, 26}, true, {Type::Attack}},
        {{10, 20, 40, 34}, true, {Type::Attack}},
        {{10, 20, 40, 35}, true, {Type::Attack, Type::RunAway}},
        {{30, 30, 0, 0}, true, {Type::Stand, Type::Move}},
        // Standing at the edge: the runner-up instead.
        {{40, 20, 10, 0}, false, {Type::Move}},
        {{40, 38, 10, 0}, false, {Type::Move}},
        // The coin already took the runner-up, and the runner-up is to stand.
        {{38, 40, 10, 0}, false, {Type::Move, Type::Stand}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.scores));
        brain.actionScore = c.scores;
        std::set<Type> seen;
        // An even coin shows both sides within 200 draws for all practical purposes, and the set
        // also catches any pick that should not occur.
        for (int i = 0; i < 200; ++i) {
            seen.insert(brain.SelectAction(c.inside));
        }
        EXPECT_EQ(seen, c.picks);
        ASSERT_EQ(brain.selectActionScore.size(), 4u);
        // The list is sorted highest first; the lead is the difference between these two.
        EXPECT_GE(brain.selectActionScore[0].score, brain.selectActionScore[1].score);
    }
}

TEST_F(BrainTest, ATemplateIndexOfZeroOrPastTheListGivesTheFirst) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    GameObject& c = GameObject::Create("C");
    config_->AIPlayerList = {&a, &b, &c};
    // Indexes count from 1, so 3 is the last of the three and 4 already falls back to the first,
    // as do 0 and -1.
    const std::pair<int, GameObject*> cases[] = {{-1, &a}, {0, &a}, {1, &a}, {2, &b},
                                                 {3, &c},  {4, &a}, {99, &a}};
    for (const auto& [index, expected] : cases) {
        EXPECT_EQ(config_->GetAIInfo(index), expected) << index;
    }
    // The fallback to the first needs a first: an empty list gives null, which a caller has to
    // expect.
    config_->AINPCList.clear();
    EXPECT_EQ(config_->GetNPCAIInfo(1), nullptr);
}

TEST_F(BrainTest, BotsAndMonstersGetTheirOwnBrainFromTheTemplatesThePlayerNone) {
    PlayCharacter& player = Join(0, {0.0f, 0.0f, 0.0f});
    PlayCharacter& bot = Join(1, {10.0f, 0.0f, 0.0f});
    NPCCharacter& monster = JoinMonster(2, {-10.0f, 0.0f, 0.0f});
    EXPECT_FALSE(player.AICharacterIns);

    auto* botBrain = dynamic_cast<AICharacterPlayer*>(bot.AICharacterIns.Get());
    ASSERT_NE(botBrain, nullptr);
    EXPECT_EQ(botBrain->transform().parent(), &bot.transform());
    EXPECT_EQ(botBrain->myCharacter.Get(), &bot);
    EXPECT_TRUE(botBrain->IsEnable());
    EXPECT_FLOAT_EQ(botBrain->TargetJudgeMax, 4.0f);
    for (const auto type :
         {AIActionRunType::Stand, AIActionRunType::Move, AIActionRunType::RunAway}) {
        EXPECT_NE(botBrain->GetAction(type), nullptr) << static_cast<int>(type);
    }
    // Attack can be scored for a bot but has no action of its own here, so GetAction returns null.
    // A monster's brain, below, does have one.
    EXPECT_EQ(botBrain->GetAction(AIActionRunType::Attack), nullptr);

    auto* monsterBrain = dynamic_cast<AICharacterNPC*>(monster.AICharacterIns.Get());
    ASSERT_NE(monsterBrain, nullptr);
    EXPECT_FLOAT_EQ(monsterBrain->AttackRange, 5.0f);
    EXPECT_NE(monsterBrain->GetAction(AIActionRunType::Attack), nullptr);
    EXPECT_GE(monster.GetCharacterNo(), 101);

    // Death turns the brain off, a respawn on again.
    bot.Attacked(0, 1e6f, false, false, false);
    EXPECT_FALSE(botBrain->IsEnable());
    // The flag alone is not enough: the running routine has to be stopped as well, or it would go
    // on deciding for a dead fighter.
    EXPECT_FALSE(botBrain->runAI.IsRunning());
}

TEST_F(BrainTest, WithoutAConfigOrATemplateAFighterHasNoBrain) {
    config_->AINPCList.clear();
    // Has to exist before the monster joins, as the warning is logged during the join.
    const LogCapture log;
    NPCCharacter& monster = JoinMonster(2, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(monster.AICharacterIns);
    EXPECT_TRUE(log.Contains("No brain template"));
    // Pausing a fighter without a brain leaves it as it is.
    monster.OnMove({1.0f, 0.0f, 0.0f});
    // The fighter was set moving first because a pause makes one with a brain stand; without a
    // brain the move state has to survive.
    monster.SetAIPause(true);
    EXPECT_EQ(monster.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::move);

    Object::DestroyImmediate(config_->gameObject());
    PlayCharacter& bot = Join(1, {5.0f, 0.0f, 0.0f});
    EXPECT_FALSE(bot.AICharacterIns);
}

TEST_F(BrainTest, APausedBrainKeepsItsWaitingTimeAndGoesOnWhereItStopped) {
    PlayCharacter& bot = Join(1, {0.0f, 0.0f, 0.0f});
    PlayCharacter& player = Join(0, {0.0f, 0.0f, 20.0f});
    PlayCharacter& other = Join(2, {0.0f, 0.0f, -25.0f});
    // Its brain is off so that it stays where it is and only the bot under test acts.
    other.AICharacterIns->SetEnable(false);
    AICharacterPlayer& brain = BotBrain(bot);
    ASSERT_FLOAT_EQ(brain.actionWaitTime, 1.0f);
    Step(30);
    const float waited = brain.GetWaitedTime();
    // 30 frames at 60 a second, half of the one second this brain waits between decisions.
    EXPECT_NEAR(waited, 0.5f, 0.02f);
    // Chasing someone when the pause comes: the bot stands until it ends.
    AIActionBase& move = *brain.GetAction(AIActionRunType::Move);
    move.SetTarget(&player.gameObject(), &other);
    brain.selectAction = AIActionRunType::Move;
    bot.SetAIPause(true);
    // Four seconds, far more than the half second left, so a wait that ran on during the pause
    // would have led to a decision.
    Step(240);
    EXPECT_FLOAT_EQ(brain.GetWaitedTime(), waited);
    EXPECT_TRUE(brain.lastState.empty()) << "no decision while paused";
    EXPECT_EQ(bot.GetCurrentMoveState(), PlayCharacter::CharacterMoveState::stand);

    bot.SetAIPause(false);
    int frames = 0;
    // The cap of 120 frames ends the loop with a failed check instead of a hang if no decision
    // comes.
    while (brain.lastState.empty() && frames < 120) {
        Step(1);
        ++frames;
    }
    // The half second left is about 30 frames. A wait that started over would take about 60, one
    // that had run on during the pause about one.
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 32);
}

TEST_F(BrainTest, TheBuilderReadsTheShippedBrainsAndLogsRowsOutOfPlace) {
    const std::filesystem::path previous = CSVReader::GetDataFolder();
    CSVReader::SetDataFolder(ShippedAssets());
    Object::DestroyImmediate(config_->gameObject());
    AIConfig& shipped = BrainBuilder::BuildAIConfig();
    CSVReader::SetDataFolder(previous);

    // The bands have to nest, each reaching at least as far as the one before, or a fighter's
    // distance would not lead to one clear band.
    EXPECT_LE(shipped.GetStrikeArea(), shipped.GetAlertArea());
    EXPECT_LE(shipped.GetAlertArea(), shipped.GetSurroundingArea());
    ASSERT_GE(shipped.AIPlayerList.size(), 3u);
    ASSERT_GE(shipped.AINPCList.size(), 1u);
    for (const auto& entry : shipped.AIPlayerList) {
        const auto* brain = entry->GetComponent<AICharacterPlayer>();
        ASSERT_NE(brain, nullptr);
        EXPECT_EQ(brain->actionList.size(), 4u);
        EXPECT_EQ(brain->targetState.size(), 3u);
        // The gap between the two margins is where rivals fall; with it turned round no point
        // could lie between them.
        EXPECT_LT(brain->TargetJudgeMin, brain->TargetJudgeMax);
        EXPECT_FALSE(entry->activeSelf()) << "templates stay asleep";
    }
    // The bots of stages 1 to 5 (brains 1, 4 and 5 in the enemy table) let at
    // most two of them go for the player at a time; the later ones have no
    // such mercy.
    for (const std::size_t firstStages : {0u, 3u, 4u}) {
        // Stops the test before the list is indexed past its end below.
        ASSERT_LT(firstStages, shipped.AIPlayerList.size());
        EXPECT_EQ(
            shipped.AIPlayerList[firstStages]->GetComponent<AICharacterPlayer>()->PlayerHuntersMax,
            2)
            << "brain " << firstStages + 1;
    }
    const auto* monster = shipped.AINPCList[0]->GetComponent<AICharacterNPC>();
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->actionList.size(), 4u);

    // Started after the shipped files were read, so only messages about the text below can match.
    const LogCapture log;
    AICharacterPlayer& brain = GameObject::Create("Brain").AddComponent<AICharacterPlayer>();
    // The name given here is the prefix of the messages checked below.
    JsonReader reader("test");
    ASSERT_TRUE(reader.ReadText(R"({
        "name": "Slip", "DecisionTimeMin": 3.0, "DecisionTimeMax": 1.0,
        "actionList": [{"type": "Move", "defalutScore": 1}, {"type": "Move", "stateList": [1, "x"]}]
    })"));
    BrainBuilder::ReadPlayerBrain(reader.Root(), brain);
    // A row's place decides which action it scores, and the first place is Stand, so a Move there
    // is reported.
    EXPECT_TRUE(log.Contains("test: 'actionList[0].type' is Move but the row scores Stand"));
    EXPECT_TRUE(log.Contains("test: 'actionList' should have 4 rows, has 2"));
    EXPECT_TRUE(log.Contains("test: 'actionList[1].stateList[1]' is \"x\" where a whole number"));
    EXPECT_TRUE(log.Contains("test: 'DecisionTimeMax' is below 'DecisionTimeMin'; swapped"));
    EXPECT_TRUE(log.Contains("test: 'targetState' is missing"));
    // The text gives 3 as the minimum and 1 as the maximum; they are exchanged rather than
    // dropped.
    EXPECT_FLOAT_EQ(brain.DecisionTimeMin, 1.0f);
    EXPECT_FLOAT_EQ(brain.DecisionTimeMax, 3.0f);
    ASSERT_EQ(brain.actionList.size(), 2u);
    // The unreadable "x" keeps its place in the list, so the length stays 2.
    EXPECT_EQ(brain.actionList[1].stateList.size(), 2u);
}

}  // namespace
}  // namespace gemfall::test
