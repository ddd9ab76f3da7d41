/*
 * Checks how the match's tuning values are looked up and how they are read from JSON. The first
 * tests fill a GamePlayConfig by hand and call its lookups for rewards, key multipliers and the
 * gem curve. The next ones point the data folder at the shipped assets, or write a small file of
 * their own, before a config component is added, because the values are read as it wakes. The last
 * test hands JSON text straight to the readers and compares both the value kept and the message
 * told.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ai/AICharacterNPC.h"
#include "ai/AIConfig.h"
#include "audio/SoundManager.h"
#include "content/BrainBuilder.h"
#include "content/SoundBuilder.h"
#include "data/DataFixture.h"
#include "data/JsonReader.h"
#include "match/GameConfig.h"
#include "match/GamePlayConfig.h"
#include "platform/core/GameObject.h"

namespace gemfall::test {
namespace {

class GamePlayConfigTest : public EngineTest {
protected:
    GamePlayConfig& config_ = GameObject::Create("GamePlayConfig").AddComponent<GamePlayConfig>();
};

TEST_F(GamePlayConfigTest, APlaceTakesTheFirstRowThatCoversItAndNothingBeyondTheLast) {
    // The ranks have gaps: place 2 has no row of its own and falls to rank 3, place 4 to rank 8.
    // Place 0 takes the first row, and 9 lies beyond the last rank, so the result is empty.
    config_.rankPoint = {{1, 100, 10, 3}, {3, 50, 5, 2}, {8, 20, 2, 1}};
    struct Case {
        int place;
        int rowRank;  // 0: nothing
    };
    const Case cases[] = {{0, 1}, {1, 1}, {2, 3}, {3, 3}, {4, 8}, {8, 8}, {9, 0}, {30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const auto row = config_.GetRewardInfo(c.place);
        if (c.rowRank == 0) {
            EXPECT_FALSE(row);
        } else {
            ASSERT_TRUE(row);
            EXPECT_EQ(row->rank, c.rowRank);
        }
    }
    EXPECT_EQ(config_.GetRankPointCount(), 3);
}

TEST_F(GamePlayConfigTest, KeyMultiplyCyclesThroughTheArrayAndIsOneWithoutIt) {
    config_.keyBonusMultiply.clear();
    // An empty array has no length to take a remainder by, so these counts, the negative one
    // included, have to give the neutral 1.
    for (const int count : {0, 1, 4, 99, -3}) {
        EXPECT_EQ(config_.GetKeyMultiply(count), 1) << count;
        EXPECT_EQ(config_.GetKeyMultiplyBonus(count), 1) << count;
    }
    config_.keyBonusMultiply = {1, 2, 3};
    // With three entries 4 wraps to index 1, which holds 2, and -1 wraps back to the last entry,
    // 3. GetKeyMultiplyBonus differs at -1: it gives 1.
    EXPECT_EQ(config_.GetKeyMultiply(4), 2);
    EXPECT_EQ(config_.GetKeyMultiply(2), 3);
    EXPECT_EQ(config_.GetKeyMultiply(-1), 3);
    EXPECT_EQ(config_.GetKeyMultiplyBonus(2), 3);
    EXPECT_EQ(config_.GetKeyMultiplyBonus(3), 1);
    EXPECT_EQ(config_.GetKeyMultiplyBonus(-1), 1);
}

TEST_F(GamePlayConfigTest, TheGemCurveTopsOutAtItsMaximumAndHasNoFloor) {
    config_.characterScaleGemMin = 2.0f;
    config_.characterScaleGemMax = 12.0f;
    config_.characterScaleByGemMax = 1.5f;
    config_.characterDamageByGemMax = 0.4f;
    config_.characterHPByGemMax = 0.8f;

    for (const int gems : {12, 13, 500}) {
        const auto& top = config_.GetCharacterScale(gems);
        EXPECT_FLOAT_EQ(top.scale, 1.5f) << gems;
        EXPECT_FLOAT_EQ(top.damage, 0.4f) << gems;
        EXPECT_FLOAT_EQ(top.hp, 0.8f) << gems;
    }
    // From 2 to 12 gems the scale climbs in a straight line from 1 to 1.5. 7 gems are halfway: 1 +
    // 0.5 * 0.5 = 1.25.
    EXPECT_FLOAT_EQ(config_.GetCharacterScale(7).scale, 1.25f);
    EXPECT_FLOAT_EQ(config_.GetCharacterScale(2).scale, 1.0f);
    // Below the minimum the line simply runs on: (0 - 2) / 10 = -0.2, so the scale is 1 - 0.2 *
    // 0.5 = 0.9 and the damage bonus turns negative. Check these values before calling
    // GetCharacterScale again, since the reference then shows the new result.
    const auto& below = config_.GetCharacterScale(0);
    EXPECT_FLOAT_EQ(below.scale, 0.9f);
    EXPECT_LT(below.damage, 0.0f);
    // One record, overwritten by every call.
    EXPECT_EQ(&below, &config_.GetCharacterScale(5));
    EXPECT_EQ(&below, &config_.gemScaleInfo);
}

TEST_F(GamePlayConfigTest, AFlatCurveDoesNotDivideByZero) {
    config_.characterScaleGemMin = 5.0f;
    config_.characterScaleGemMax = 5.0f;
    config_.characterScaleByGemMax = 2.0f;
    // 9 gems are above the maximum of 5, yet the scale stays 1 instead of the 2 set for the top: a
    // curve of no width wins over the cap.
    EXPECT_FLOAT_EQ(config_.GetCharacterScale(9).scale, 1.0f);
}

// Points the data folder, which is shared by the whole program, at the shipped assets for one
// test. The old folder is saved before the constructor's body replaces it and put back in the
// destructor, so later tests do not read the shipped files by accident.
class ShippedConfigTest : public EngineTest {
protected:
    ShippedConfigTest() : previous_(CSVReader::GetDataFolder()) {
        CSVReader::SetDataFolder(ShippedAssets());
    }
    ~ShippedConfigTest() override { CSVReader::SetDataFolder(previous_); }

private:
    std::filesystem::path previous_;
};

TEST_F(ShippedConfigTest, TheShippedTuningIsReadWhenTheConfigsWake) {
    // Going through instance() straight away also shows that the component has registered itself
    // by the time AddComponent returns.
    const auto& config = *GameObject::Create("c").AddComponent<GamePlayConfig>().instance();
    ASSERT_EQ(config.GetRankPointCount(), 30);
    for (int place = 1; place <= 30; ++place) {
        const auto row = config.GetRewardInfo(place);
        ASSERT_TRUE(row) << place;
        // Equal ranks prove that the places 1 to 30 have rows of their own; with a gap,
        // GetRewardInfo would hand out the next lower row's reward and still return something.
        EXPECT_EQ(row->rank, place);
    }
    EXPECT_FALSE(config.GetRewardInfo(31));
    EXPECT_GT(config.GetGemExpInPlay(), 0);
    EXPECT_GT(config.GetEnemyExpInPlay(), 0);
    // If the two were equal the curve would be flat and gems would no longer change a fighter.
    EXPECT_GT(config.characterScaleGemMax, config.characterScaleGemMin);

    const auto& game = *GameObject::Create("g").AddComponent<GameConfig>().instance();
    EXPECT_EQ(game.GetCardRefreshTime(), 14400);
    EXPECT_EQ(game.GetCardSlotAmount(), 4);
    EXPECT_EQ(game.hpItemDropProb, 30);
    EXPECT_FLOAT_EQ(game.hpItemHealAmount, 0.3f);
}

class ConfigValuesTest : public DataTest {};

TEST_F(ConfigValuesTest, AMemberOfTheWrongTypeKeepsItsDefaultAndRowsAreSorted) {
    std::filesystem::create_directories(folder.path() / "config");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the config reads the file.
    std::ofstream(folder.path() / "config" / "GamePlayConfig.json")
        << R"({"playerGemAmount": "three", "gemExpInPlay": 7,
              "rankPoint": [{"rank": 5, "rewardGold": 1}, {"rank": 2, "rewardGold": 9},
                            {"rewardGold": 4}]})";
    // The capture has to exist before the component is added, because the messages are logged
    // while it wakes.
    const LogCapture log;
    const auto& config = *GameObject::Create("c").AddComponent<GamePlayConfig>().instance();
    EXPECT_EQ(config.GetPlayerGemAmount(), 1);
    EXPECT_TRUE(log.Contains(
        "config/GamePlayConfig.json: 'playerGemAmount' is \"three\" where a whole number belongs"));
    EXPECT_EQ(config.GetGemExpInPlay(), 7);
    // Of the three rows the one without a rank is dropped; the message names it by its index in
    // the file, counted from 0.
    ASSERT_EQ(config.GetRankPointCount(), 2);
    // Place 1 is covered by rank 2, worth 9 gold. In the file's order rank 5 would come first and
    // cover it with 1 gold, which is why the rows must be sorted.
    EXPECT_EQ(config.GetRewardInfo(1)->rewardGold, 9);
    EXPECT_TRUE(log.Contains("config/GamePlayConfig.json: 'rankPoint[2].rank' is missing"));
    EXPECT_TRUE(log.Contains("'rankPoint' is not in ascending rank; sorted"));
}

// Each config file's reader refuses a value out of bounds (negative times
// among them) and keeps the one it had: a count of a billion sound players
// or a float too large for an int never reaches the game.
TEST(ConfigBoundsTest, AValueOutOfBoundsIsToldAndTheValueKept) {
    struct Case {
        std::string json;
        std::string expected;
        // Reads the JSON and says whether the value kept is the one before.
        std::function<bool(const JsonReader::Node&)> readKeeps;
    };
    const std::vector<Case> cases = {
        {R"({"CardRefreshTime": -30})", "'CardRefreshTime' is -30, below the smallest, 1",
         [](const JsonReader::Node& root) {
             // Made without a GameObject, the config still holds its initial values, so a second
             // fresh one shows what must have been kept.
             GameConfig config;
             config.ReadValues(root);
             return config.CardRefreshTime == GameConfig().CardRefreshTime;
         }},
        {R"({"refreshInterstitialTime": -1.5})",
         "'refreshInterstitialTime' is -1.5, below the smallest, 0",
         [](const JsonReader::Node& root) {
             GameConfig config;
             config.ReadValues(root);
             return config.refreshInterstitialTime == GameConfig().refreshInterstitialTime;
         }},
        {R"({"hpItemDropProb": 250})", "'hpItemDropProb' is 250, above the largest, 100",
         [](const JsonReader::Node& root) {
             GameConfig config;
             config.ReadValues(root);
             return config.hpItemDropProb == GameConfig().hpItemDropProb;
         }},
        {R"({"rankPoint": [{"rank": 1, "rewardGold": 1e12}]})",
         "'rankPoint[0].rewardGold' is 1000000000000.0 where a whole number belongs",
         [](const JsonReader::Node& root) {
             GamePlayConfig config;
             config.ReadValues(root);
             // Only the bad member is refused: the row itself stays, with a reward of 0. The
             // number is whole but does not fit an int.
             return config.rankPoint.size() == 1 && config.rankPoint[0].rewardGold == 0;
         }},
        {R"({"damageReduce": 5})", "'damageReduce' is 5, above the largest, 1",
         [](const JsonReader::Node& root) {
             GamePlayConfig config;
             config.ReadValues(root);
             return config.damageReduce == GamePlayConfig().damageReduce;
         }},
        {R"({"StrikeArea": -2})", "'StrikeArea' is -2, below the smallest, 0",
         [](const JsonReader::Node& root) {
             AIConfig config;
             config.ReadValues(root);
             return config.StrikeArea == AIConfig().StrikeArea;
         }},
        {R"({"DecisionTimeMin": -1, "actionList": []})",
         "'DecisionTimeMin' is -1, below the smallest, 0",
         [](const JsonReader::Node& root) {
             AICharacterNPC brain;
             BrainBuilder::ReadNPCBrain(root, brain);
             return brain.DecisionTimeMin == AICharacterNPC().DecisionTimeMin;
         }},
        {R"({"EffectSoundCountMy": 1000000000})",
         "'EffectSoundCountMy' is 1000000000, above the largest, 32",
         [](const JsonReader::Node& root) {
             SoundManager manager;
             SoundBuilder::Volumes volumes;
             SoundBuilder::ReadConfig(root, manager, volumes);
             return manager.EffectSoundCountMy == SoundManager().EffectSoundCountMy;
         }},
        {R"({"ememySoundVolume": 1e30})", "'ememySoundVolume' is 1e+30, above the largest, 100",
         [](const JsonReader::Node& root) {
             SoundManager manager;
             SoundBuilder::Volumes volumes;
             SoundBuilder::ReadConfig(root, manager, volumes);
             return manager.ememySoundVolume == SoundManager().ememySoundVolume;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> problems;
        // The name only prefixes the messages, as the text comes from ReadText. The callback keeps
        // a reference to problems, so that list has to outlive the reader.
        JsonReader reader("config/Test.json",
                          [&problems](const std::string& problem) { problems.push_back(problem); });
        ASSERT_TRUE(reader.ReadText(c.json));
        EXPECT_TRUE(c.readKeeps(reader.Root()));
        // front() on an empty vector is undefined, so the test stops here if nothing was told.
        // Only the first message is compared; further ones do not fail a case.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.front(), "config/Test.json: " + c.expected);
    }
}

}  // namespace
}  // namespace gemfall::test
