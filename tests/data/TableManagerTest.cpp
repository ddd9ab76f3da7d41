/*
 * Checks how game tables are read from CSV and looked up, and how the random draws built on them
 * behave. Two tests run a full LoadGameTable against a folder; the others parse short inline text
 * with Rows and hand it to a single File method, so only the tables a test fills have content.
 * Lookups report a missing entry through null, -1, 0 or a placeholder text, depending on the
 * method. Tests of random results check sets, counts or wide bounds instead of one exact outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "data/CSVReader.h"
#include "data/TableManager.h"

namespace gemfall::test {
namespace {

CSVRows Rows(std::string_view text) {
    return CSVReader::ParseData(text);
}

// Each test gets its own TableManager, but the data folder is shared by all of CSVReader, so it is
// saved before a test changes it and put back afterwards.
class TableManagerTest : public EngineTest {
protected:
    TableManagerTest() : previousFolder(CSVReader::GetDataFolder()) {}
    ~TableManagerTest() override { CSVReader::SetDataFolder(previousFolder); }

    TableManager tables;
    std::filesystem::path previousFolder;
};

TEST_F(TableManagerTest, ShippedTablesLoadHeadlessAndFinishOnce) {
    CSVReader::SetDataFolder(ShippedAssets());
    LogCapture log;
    int finished = 0;
    // Stays at -1 if the callback never runs; 16 shows that the catalogue was already filled when
    // it did.
    int skillsWhenTold = -1;
    tables.SkillListLoaded = [&] {
        skillsWhenTold = static_cast<int>(tables.SkillList.size());
        EXPECT_EQ(finished, 0) << "the skill catalogue is told before the load finishes";
    };
    tables.LoadGameTable([&finished] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(skillsWhenTold, 16);
    EXPECT_EQ(tables.GetLoadCount(), 0);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    // A second load starts from empty tables instead of filing every row twice.
    tables.SkillListLoaded = {};
    tables.LoadGameTable([&finished] { ++finished; });
    EXPECT_EQ(finished, 2);
    // Rows added on top of the first load would give 20 here.
    EXPECT_EQ(tables.CharacterAbilityList.Find(1)->size(), 10u);

    EXPECT_GE(tables.CharacterList.size(), 8u);
    std::set<ItemPriceType> ways;
    int starters = 0;
    for (const auto& [no, info] : tables.CharacterList) {
        EXPECT_EQ(tables.CharacterAbilityList.Find(no)->size(), 10u) << no;
        EXPECT_EQ(tables.CharacterAbilityPlayList.Find(no)->size(), 20u) << no;
        // The comparison adds 1 for a fighter that is both a default one and unlocked at level 1,
        // and 0 otherwise.
        starters += info.isDefault == 1 && info.UnlockLv == 1;
        // Only fighters the player doesn't start with count, so the set holds the ways of getting
        // a new one.
        if (info.isDefault == 0) {
            ways.insert(info.PriceType);
        }
    }
    EXPECT_EQ(starters, 2);
    EXPECT_EQ(ways, (std::set<ItemPriceType>{ItemPriceType::gold, ItemPriceType::showAds,
                                             ItemPriceType::dayLogin}));
    EXPECT_EQ(tables.SkillList.size(), 16u);
    EXPECT_EQ(tables.GetSkillInfo(static_cast<int>(SkillType::explosion))->Prob, 0);
    EXPECT_EQ(tables.GetSkillInfo(static_cast<int>(SkillType::weaponCount))->Prob, 0);
    for (const auto& [skill, levels] : tables.SkillAbilityList) {
        EXPECT_EQ(levels.size(), 5u) << static_cast<int>(skill);
    }
    EXPECT_EQ(tables.LvExpList.size(), 50u);
    EXPECT_GE(tables.UserNickNameList.size(), 200u);
    EXPECT_EQ(tables.ChestList.size(), 10u);
    EXPECT_EQ(tables.ShopProductList.size(), 6u);
    // Ties two tables together: adding a fighter also takes a row in the chest shop.
    EXPECT_EQ(tables.ChestShopProductList.size(), tables.CharacterList.size());
    EXPECT_EQ(tables.StageList.size(), 10u);
    EXPECT_EQ(tables.GetStageStepCount(1), 1);
    EXPECT_EQ(tables.GetStageInfo(9, 1)->IsOpen, 0);
    EXPECT_EQ(tables.GetStageInfo(10, 1)->IsOpen, 0);
    EXPECT_EQ(tables.GetStageInfo(8, 1)->IsOpen, 1);
    EXPECT_EQ(tables.GetEnemyAllocInfoCount(), 10);
    EXPECT_EQ(tables.GetLanguageText(402, LanguageType::ENG), "Sound : ");
    EXPECT_TRUE(tables.GetLanguageText(430, LanguageType::KOR).starts_with("네트워크"));
}

TEST_F(TableManagerTest, MissingTablesCountAsEmpty) {
    TempFolder empty;
    CSVReader::SetDataFolder(empty.path());
    LogCapture log;
    int finished = 0;
    tables.LoadGameTable([&finished] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(tables.CharacterList.empty());
    EXPECT_TRUE(tables.LanguageList.empty());
    // One log line is expected per table, so a table added to the load has to be counted in
    // kTableCount as well.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& line) { return line.starts_with("no file "); }),
              TableManager::kTableCount);
    EXPECT_TRUE(log.Contains("no file Table/Table_Language"));
}

TEST_F(TableManagerTest, FirstRowWinsAndListsKeepFileOrder) {
    // A null table stands for a file that wasn't found and must be accepted without a crash.
    tables.FileCharacterList(nullptr);
    // Number 2 comes first and then again with other values. The later row is dropped whole, so
    // the list has two entries and the name stays "Second".
    const CSVRows fighters = Rows(
        "No,Name,WeaponNo,UnlockLv,UI,Sound,Desc,PriceType,Price,PriceDesc,AimUI,AimUIScale,"
        "IsDefault\n"
        "2,Second,2,1,ui2,s,d,12,0,501,aim,1.5,1\n"
        "1,First,1,1,ui1,s,d,12,0,501,aim,1,1\n"
        "2,Later,9,9,ui9,s,d,2,5,502,aim,2,0\n");
    tables.FileCharacterList(&fighters);
    ASSERT_EQ(tables.CharacterList.size(), 2u);
    EXPECT_EQ(tables.GetCharacterInfo(2)->Name, "Second");
    EXPECT_FLOAT_EQ(tables.GetCharacterInfo(2)->AimUIScale, 1.5f);
    EXPECT_EQ(tables.CharacterList.begin()->first, 2) << "insertion order, not key order";

    // The add fields hold the gain over the level before: HP 110 - 100 = 10 and damage 12 - 10 = 2
    // at level 2, then HP 125 - 110 = 15 at level 3. Fighter 2 sits between the levels of fighter
    // 1, so the gain has to be worked out per fighter and not against the previous row.
    const CSVRows play = Rows(
        "No,Lv,HP,Damage,MoveSpeed\n"
        "1,1,100,10,5\n"
        "2,1,50,5,4\n"
        "1,2,110,12,5.5\n"
        "1,3,125,13,5.5\n");
    tables.FileCharacterAbilityPlay(&play);
    const auto* one = tables.GetCharacterAbilityPlayInfo(1, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->addHp, 0.0f);
    const auto* two = tables.GetCharacterAbilityPlayInfo(1, 2);
    EXPECT_FLOAT_EQ(two->addHp, 10.0f);
    EXPECT_FLOAT_EQ(two->addDamage, 2.0f);
    EXPECT_FLOAT_EQ(two->addMoveSpeed, 0.5f);
    const auto* three = tables.GetCharacterAbilityPlayInfo(1, 3);
    EXPECT_FLOAT_EQ(three->addHp, 15.0f);
    EXPECT_FLOAT_EQ(three->addMoveSpeed, 0.0f);
    EXPECT_EQ(tables.GetCharacterAbilityPlayInfo(2, 1)->addHp, 0.0f) << "each fighter starts at 0";
}

TEST_F(TableManagerTest, MalformedRowsAreLoggedWithTheirPlaceAndSkipped) {
    LogCapture log;
    const CSVRows stages = Rows(
        "StageNo,Name,IMG,MapIndex,EnemyCount,TotalEnemyCount,IsOpen\n"
        "1,A,img,1,5,6,1\n"
        "1,B,img,two,5,6,1\n"
        "1,C,img,2,5.5,6,1\n"
        "1,D,img,3,5\n"
        "1,E,img,4,6,8,1\n");
    tables.FileStageList(&stages);
    // Steps are numbered over the accepted rows: B, C and D are left out, and E becomes step 2.
    EXPECT_EQ(tables.GetStageStepCount(1), 2);
    EXPECT_EQ(tables.GetStageInfo(1, 2)->Name, "E");
    EXPECT_TRUE(log.Contains("Table/Table_StageList.csv line 3 column \"MapIndex\": \"two\""));
    EXPECT_TRUE(log.Contains("line 4 column \"EnemyCount\": \"5.5\" is not an integer"));
    EXPECT_TRUE(log.Contains("line 5: no column \"TotalEnemyCount\""));

    // Grade 2 appears twice; the first value, 100, is kept and the repeat is logged.
    const CSVRows grades = Rows("Lv,Exp\n1,0\n2,100\n2,150\n");
    tables.FileLvExp(&grades);
    EXPECT_EQ(tables.GetGradeExp(2), 100);
    EXPECT_TRUE(log.Contains("grade 2 repeated"));
}

TEST_F(TableManagerTest, LookupsAtTheirBoundaries) {
    const CSVRows abilities = Rows(
        "No,Lv,PriceType,Price,UpgradeNeedAmount,PlayRespawnTime,HP,Damage,MoveSpeed,DieHPBonus,"
        "DieDamageBonus\n"
        "1,1,12,0,0,5,100,10,5,10,1\n"
        "1,2,12,100,2,5,108,11,5,11,1\n");
    tables.FileCharacterAbility(&abilities);
    const CSVRows stages = Rows(
        "StageNo,Name,IMG,MapIndex,EnemyCount,TotalEnemyCount,IsOpen\n"
        "3,A,img,1,5,6,1\n3,B,img,2,6,8,1\n");
    tables.FileStageList(&stages);
    const CSVRows skills = Rows("No,Lv,AbilityValue01,AbilityValue02\n14,1,3,10\n14,2,4,12\n");
    tables.FileSkillAbilityList(&skills);
    // Word 7 has an empty English font cell. Word 8 has a font that isn't a number, and its row
    // ends before the English columns.
    const CSVRows words = Rows("ID,KOR,KOR_Font,ENG,ENG_Font\n7,가,30,A,\n8,나,x\n");
    tables.FileLanguage(&words);
    const CSVRows grades = Rows("Lv,Exp\n1,0\n2,100\n");
    tables.FileLvExp(&grades);

    // Levels and steps count from 1, so 0 and below are outside, as is one past the last row.
    EXPECT_EQ(tables.GetCharacterAbilityInfo(1, 0), nullptr);
    EXPECT_EQ(tables.GetCharacterAbilityInfo(1, -1), nullptr);
    EXPECT_EQ(tables.GetCharacterAbilityInfo(1, 2)->Price, 100);
    EXPECT_EQ(tables.GetCharacterAbilityInfo(1, 3), nullptr);
    EXPECT_EQ(tables.GetCharacterAbilityInfo(5, 1), nullptr);
    EXPECT_EQ(tables.GetStageInfo(3, 0), nullptr);
    EXPECT_EQ(tables.GetStageInfo(3, 2)->Name, "B");
    EXPECT_EQ(tables.GetStageInfo(3, 3), nullptr);
    EXPECT_EQ(tables.GetStageStepCount(3), 2);
    EXPECT_EQ(tables.GetStageStepCount(4), 0);
    EXPECT_FLOAT_EQ(tables.GetSkillAbilityInfo(14, 2)->AbilityValue02, 12.0f);
    EXPECT_EQ(tables.GetSkillAbilityInfo(14, 3), nullptr);
    // Skill 14 has ability rows only; the skill catalogue is a separate table that this test never
    // fills.
    EXPECT_EQ(tables.GetSkillInfo(14), nullptr);
    EXPECT_EQ(tables.GetGradeExp(2), 100);
    EXPECT_EQ(tables.GetGradeExp(3), -1);
    // Play levels and grades are separate tables, so the grade rows above don't answer this.
    EXPECT_EQ(tables.GetPlayNeedExp(1), -1);
    EXPECT_EQ(tables.GetChestInfo(1), nullptr);

    EXPECT_EQ(tables.GetLanguageWord(7, LanguageType::KOR)->FontSize, 30);
    EXPECT_EQ(tables.GetLanguageWord(7, LanguageType::ENG)->Text, "A");
    EXPECT_EQ(tables.GetLanguageWord(7, LanguageType::ENG)->FontSize, 0) << "empty font column";
    EXPECT_EQ(tables.GetLanguageWord(8, LanguageType::KOR)->FontSize, 0) << "font not a number";
    EXPECT_EQ(tables.GetLanguageWord(8, LanguageType::ENG)->Text, "") << "short row";
    // An unknown word gives null here, while GetLanguageText turns the same gap into a text that
    // can be shown.
    EXPECT_EQ(tables.GetLanguageWord(9, LanguageType::KOR), nullptr);
    EXPECT_EQ(tables.GetLanguageWord(7, 11), nullptr);
    EXPECT_EQ(tables.GetLanguageText(9, LanguageType::ENG), "no data");
}

TEST_F(TableManagerTest, PlayLevelFromExperience) {
    const CSVRows levels = Rows("Lv,Exp\n1,0\n2,100\n3,250\n");
    tables.FilePlayLvExp(&levels);
    // A level begins exactly at its Exp: 99 is still level 1 and 100 is level 2. Past the last row
    // the level stays at 3, and below the first row it is 1 - 1 = 0.
    const std::pair<int, int> cases[] = {{-5, 0},  {0, 1},   {50, 1},  {99, 1},
                                         {100, 2}, {249, 2}, {250, 3}, {300, 3}};
    for (const auto& [exp, level] : cases) {
        EXPECT_EQ(tables.GetPlayLevel(exp), level) << exp;
    }
    EXPECT_EQ(tables.GetPlayNeedExp(3), 250);

    TableManager starting;
    const CSVRows late = Rows("Lv,Exp\n1,10\n2,20\n");
    starting.FilePlayLvExp(&late);
    EXPECT_EQ(starting.GetPlayLevel(5), 0) << "below the first row: its level minus 1";
}

TEST_F(TableManagerTest, EnemyDrawsStayInTheStep) {
    // Step 1 of stage 2 has two line-ups to draw from, told apart by CharacterLv 1 and 2. Stage 3
    // is left out between 2 and 4.
    const CSVRows lineUps = Rows(
        "StageNo,Step,CharacterLv,PlayLv,AIIndex,Skill01,Skill01Lv,Skill02,Skill02Lv,Skill03,"
        "Skill03Lv,Skill04,Skill04Lv,Skill05,Skill05Lv,Skill06,Skill06Lv\n"
        "2,1,1,1,1,8,1,0,0,0,0,0,0,0,0,0,0\n"
        "2,1,2,2,1,0,0,0,0,0,0,0,0,0,0,0,3\n"
        "2,2,5,5,2,0,0,0,0,0,0,0,0,0,0,0,0\n"
        "4,1,7,7,3,0,0,0,0,0,0,0,0,0,0,0,0\n");
    tables.FileEnemyLv(&lineUps);
    // Counts stages and not rows: four rows cover stages 2 and 4.
    EXPECT_EQ(tables.GetEnemyAllocInfoCount(), 2);
    EXPECT_EQ(tables.GetEnemyAllocInfo(3, 1), nullptr);
    EXPECT_EQ(tables.GetEnemyAllocInfo(2, 3), nullptr);
    EXPECT_EQ(tables.GetEnemyAllocInfo(2, 2)->CharacterLv, 5);

    std::set<int> seen;
    // With two line-ups and 50 draws, missing one of them by chance is practically ruled out if
    // both are equally likely.
    for (int i = 0; i < 50; ++i) {
        seen.insert(tables.GetEnemyAllocInfo(2, 1)->CharacterLv);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));

    // Six are asked for and the step has two line-ups, so repeats are allowed.
    const auto& drawn = tables.GetEnemyAllocInfo(2, 1, 6);
    ASSERT_EQ(drawn.size(), 6u);
    for (const auto& lineUp : drawn) {
        EXPECT_EQ(lineUp.Step, 1);
    }
    // Either line-up may come first. The one with skill 8 has level 1 in its first slot, the other
    // has level 3 in its last, so whichever is drawn shows that the columns land in the right
    // slots.
    EXPECT_EQ(drawn[0].Skill[0] == 8 ? drawn[0].SkillLv[0] : drawn[0].SkillLv[5],
              drawn[0].Skill[0] == 8 ? 1 : 3);
    EXPECT_TRUE(tables.GetEnemyAllocInfo(9, 1, 4).empty()) << "the scratch list is cleared";
}

class OpenChestTest : public TableManagerTest {
protected:
    // Chest 1 mixes cards, gold and a heavy key row. In chest 2 the card weight is too small to
    // share among three fighters, and chest 3 has no weight at all.
    OpenChestTest() {
        const CSVRows rewards = Rows(
            "ChestNo,ItemType,Item,Amount,Prob,Goods\n"
            "1,1,0,5,100,card\n"
            "1,12,1,50,60,gold_s\n"
            "1,11,0,3,500,key\n"
            "1,12,1,500,40,gold_l\n"
            "2,1,0,5,2,card\n"
            "2,12,1,50,10,gold\n"
            "3,12,1,50,0,gold\n");
        tables.FileChestRewardList(&rewards);
    }

    // Packs item and amount into one number: item 4 with amount 5 gives 40005. This stays unique
    // while amounts are below 10000. Since a set drops repeats, a size smaller than the draw
    // reveals a reward drawn twice.
    static std::set<std::pair<int, int>> Keys(const std::vector<FindChestInfo>& picked) {
        std::set<std::pair<int, int>> keys;
        for (const auto& reward : picked) {
            keys.emplace(static_cast<int>(reward.ItemType), reward.Item * 10000 + reward.Amount);
        }
        return keys;
    }
};

TEST_F(OpenChestTest, CardWeightIsSplitOverOwnedFightersAndTheRemainderLost) {
    // Ten draws are asked for but only five candidates exist, so the result is the whole pool. The
    // card weight of 100 over three fighters is 33 each, and the 1 left over goes to nobody.
    const auto picked = tables.OpenChest(1, 10, {4, 2, 7});
    // Three fighters of weight 33 each and two gold rows; the key row is skipped.
    ASSERT_EQ(picked.size(), 5u);
    // A multiset, because the three equal card weights would collapse into one in a set.
    std::multiset<int> weights;
    for (const auto& reward : picked) {
        weights.insert(reward.prob);
        EXPECT_NE(reward.ItemType, RewardItemType::key);
    }
    EXPECT_EQ(weights, (std::multiset<int>{33, 33, 33, 40, 60}));
    EXPECT_EQ(Keys(picked).size(), 5u) << "no reward twice";
    EXPECT_EQ(Keys(picked), (std::set<std::pair<int, int>>{
                                {1, 40005}, {1, 20005}, {1, 70005}, {12, 10050}, {12, 10500}}));
}

TEST_F(OpenChestTest, EveryDrawTakesADifferentRewardAndOrderIsShuffled) {
    // Collects the reward in first position over 40 rounds; more than two different ones show that
    // it isn't fixed.
    std::set<int> firstItems;
    for (int round = 0; round < 40; ++round) {
        const auto picked = tables.OpenChest(1, 3, {1, 2, 3});
        ASSERT_EQ(picked.size(), 3u);
        EXPECT_EQ(Keys(picked).size(), 3u);
        firstItems.insert(picked.front().Item * 10000 + picked.front().Amount);
    }
    EXPECT_GT(firstItems.size(), 2u);
}

TEST_F(OpenChestTest, WeightlessCandidatesAreNeverDrawn) {
    // Weight 2 over three fighters is 0 each: only the gold can come out.
    const auto picked = tables.OpenChest(2, 4, {1, 2, 3});
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].ItemType, RewardItemType::gold);

    LogCapture log;
    EXPECT_TRUE(tables.OpenChest(3, 2, {1}).empty()) << "all weights 0";
    EXPECT_TRUE(log.Contains("Find Prob 0/0"));
    EXPECT_TRUE(tables.OpenChest(9, 2, {1}).empty()) << "no such chest";
}

TEST_F(OpenChestTest, WithoutOwnedFightersCardsAreNotOffered) {
    const auto picked = tables.OpenChest(1, 10, {});
    EXPECT_EQ(Keys(picked), (std::set<std::pair<int, int>>{{12, 10050}, {12, 10500}}));

    // Without a list, OpenChest asks this callback for the owned fighters. One fighter adds one
    // card candidate to the two gold rows, which makes three.
    tables.GetOwnedCharacters = [] { return std::vector<int>{5}; };
    const auto owned = tables.OpenChest(1, 10);
    EXPECT_EQ(owned.size(), 3u);
}

TEST_F(TableManagerTest, NickNamesTakeBothForms) {
    const CSVRows names = Rows("NickName\nDarkKnight\n하늘Bear7\n");
    tables.FileUserName(&names);
    const std::regex generated("Player[0-9]{7}");
    // Only the Latin letters change in the lower-cased form; the Hangul part stays the same.
    const std::set<std::string> fromTable = {"DarkKnight", "darkknight", "하늘Bear7", "하늘bear7"};
    int generatedCount = 0;
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i) {
        const std::string name = tables.GetNickName();
        ASSERT_FALSE(name.empty());
        if (std::regex_match(name, generated)) {
            ++generatedCount;
            // Skips the six letters of "Player". The number is padded with zeros to seven digits,
            // so 100 reads as "0000100".
            const int number = std::stoi(name.substr(6));
            EXPECT_GE(number, 100);
            EXPECT_LT(number, 5000);
        } else {
            EXPECT_TRUE(fromTable.contains(name)) << name;
            seen.insert(name);
        }
    }
    // The bounds are 20% and 40% of the 400 draws, wide enough for chance to vary without failing
    // the test.
    EXPECT_GT(generatedCount, 80);
    EXPECT_LT(generatedCount, 160);
    EXPECT_EQ(seen, fromTable) << "names come unchanged and lower-cased";

    // With no names loaded, the generated form is the one that remains.
    TableManager empty;
    EXPECT_TRUE(std::regex_match(empty.GetNickName(), generated));
}

}  // namespace
}  // namespace gemfall::test
