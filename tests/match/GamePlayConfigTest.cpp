#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "data/DataFixture.h"
#include "match/GameConfig.h"
#include "match/GamePlayConfig.h"
#include "platform/GameObject.h"

namespace gemfall::test {
namespace {

class GamePlayConfigTest : public EngineTest {
protected:
    GamePlayConfig& config_ = GameObject::Create("GamePlayConfig").AddComponent<GamePlayConfig>();
};

TEST_F(GamePlayConfigTest, APlaceTakesTheFirstRowThatCoversItAndNothingBeyondTheLast) {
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
    for (const int count : {0, 1, 4, 99, -3}) {
        EXPECT_EQ(config_.GetKeyMultiply(count), 1) << count;
        EXPECT_EQ(config_.GetKeyMultiplyBonus(count), 1) << count;
    }
    config_.keyBonusMultiply = {1, 2, 3};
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
    EXPECT_FLOAT_EQ(config_.GetCharacterScale(7).scale, 1.25f);
    EXPECT_FLOAT_EQ(config_.GetCharacterScale(2).scale, 1.0f);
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
    EXPECT_FLOAT_EQ(config_.GetCharacterScale(9).scale, 1.0f);
}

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
    const auto& config = *GameObject::Create("c").AddComponent<GamePlayConfig>().instance();
    ASSERT_EQ(config.GetRankPointCount(), 30);
    for (int place = 1; place <= 30; ++place) {
        const auto row = config.GetRewardInfo(place);
        ASSERT_TRUE(row) << place;
        EXPECT_EQ(row->rank, place);
    }
    EXPECT_FALSE(config.GetRewardInfo(31));
    EXPECT_GT(config.GetGemExpInPlay(), 0);
    EXPECT_GT(config.GetEnemyExpInPlay(), 0);
    EXPECT_GT(config.characterScaleGemMax, config.characterScaleGemMin);

    const auto& game = *GameObject::Create("g").AddComponent<GameConfig>().instance();
    EXPECT_EQ(game.GetCardRefreshTime(), 30);
    EXPECT_EQ(game.hpItemDropProb, 30);
    EXPECT_FLOAT_EQ(game.hpItemHealAmount, 0.3f);
}

class ConfigValuesTest : public DataTest {};

TEST_F(ConfigValuesTest, AMemberOfTheWrongTypeKeepsItsDefaultAndRowsAreSorted) {
    std::filesystem::create_directories(folder.path() / "config");
    std::ofstream(folder.path() / "config" / "GamePlayConfig.json")
        << R"({"playerGemAmount": "three", "gemExpInPlay": 7,
              "rankPoint": [{"rank": 5, "rewardGold": 1}, {"rank": 2, "rewardGold": 9},
                            {"rewardGold": 4}]})";
    const LogCapture log;
    const auto& config = *GameObject::Create("c").AddComponent<GamePlayConfig>().instance();
    EXPECT_EQ(config.GetPlayerGemAmount(), 1);
    EXPECT_TRUE(log.Contains("'playerGemAmount' has the wrong type"));
    EXPECT_EQ(config.GetGemExpInPlay(), 7);
    ASSERT_EQ(config.GetRankPointCount(), 2);
    EXPECT_EQ(config.GetRewardInfo(1)->rewardGold, 9);
    EXPECT_TRUE(log.Contains("without a rank"));
}

}  // namespace
}  // namespace gemfall::test
