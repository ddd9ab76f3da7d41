/*
 * Drives one match result row with hand-built texts and a medal image, then compares the shown
 * strings and the medal's visibility for ranks at both edges of the medal range.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/match/UIPlayerRecord.h"

namespace gemfall::test {

TEST_F(EngineTest, RankRowsShowPlaceMedalNameGemsAndKills) {
    GameObject& row = GameObject::Create("Row");
    auto& record = row.AddComponent<UIPlayerRecord>();
    const auto text = [&](const char* name) {
        return &GameObject::Create(name, &row.transform()).AddComponent<Text>();
    };
    record.rankText = text("Rank");
    record.userName = text("Name");
    record.gemText = text("Gems");
    record.killText = text("Kills");
    record.rankIcon = &GameObject::Create("Medal", &row.transform()).AddComponent<Image>();
    // Each sprite is marked with its place through border.x, so the assertion can tell which one
    // was picked: rank 3 must show index 2, whose mark is 3.
    for (std::size_t i = 0; i < record.playRankIcon.size(); ++i) {
        record.playRankIcon[i].border.x = static_cast<float>(i + 1);
    }
    struct Case {
        int rank;
        const char* shown;
        bool medal;
    };
    // Rank -1 stands for no place, 3 is the last rank with a medal and 4 the first without.
    for (const Case& c :
         {Case{-1, "-", false}, Case{1, "1", true}, Case{3, "3", true}, Case{4, "4", false}}) {
        SCOPED_TRACE(c.rank);
        record.SetRankInfo(c.rank, "Nomad", 12, 3);
        EXPECT_EQ(record.rankText->text(), c.shown);
        EXPECT_EQ(record.rankIcon->gameObject().activeSelf(), c.medal);
        if (c.medal) {
            EXPECT_EQ(record.rankIcon->sprite.border.x, static_cast<float>(c.rank));
        }
        EXPECT_EQ(record.userName->text(), "Nomad");
        EXPECT_EQ(record.gemText->text(), "12");
        EXPECT_EQ(record.killText->text(), "3");
    }
    record.SetInfo("호랑이", 9);
    EXPECT_EQ(record.userName->text(), "호랑이");
}

}  // namespace gemfall::test
