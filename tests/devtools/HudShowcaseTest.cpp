#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"
#include "app/SceneBuilders.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"
#include "devtools/HudShowcase.h"
#include "fighter/PlayCharacter.h"
#include "platform/core/SceneManager.h"
#include "ui/match/UIHPInfo.h"
#include "ui/match/UIPlay.h"

namespace gemfall::test {
namespace {

class HudShowcaseTest : public EngineTest {
protected:
    HudShowcaseTest() : previous_(CSVReader::GetDataFolder()) {
        CSVReader::SetDataFolder(ShippedAssets());
    }
    ~HudShowcaseTest() override { CSVReader::SetDataFolder(previous_); }

private:
    std::filesystem::path previous_;
};

// What the screenshots show: every fighter under its bar and name, the feed
// and the numbers running, then the skill choice, a card taken, the pause panel.
TEST_F(HudShowcaseTest, ShowsTheFightersBarsThenTheChoiceThenThePause) {
    RegisterScenes(engine().scenes(), HudShowcase::kName);
    engine().scenes().LoadNow(kShowcaseScene);
    Step(60);
    ASSERT_TRUE(UIPlay::IsInstance());
    UIPlay& hud = *UIPlay::instance();
    EXPECT_EQ(hud.HPUIAllocList.size(), 5u);
    for (const ObjectRef<UIHPInfo>& bar : hud.HPUIAllocList) {
        EXPECT_TRUE(bar->gameObject().activeInHierarchy());
    }
    EXPECT_GT(hud.currentUISkillIndex, 0);
    EXPECT_FALSE(hud.DamageUIAllocList.empty());
    EXPECT_FALSE(hud.IsShowSelectSkill());
    Step(30);
    EXPECT_TRUE(hud.IsShowSelectSkill());
    Step(80);
    EXPECT_FALSE(hud.IsShowSelectSkill());
    EXPECT_TRUE(hud.selectSkillResult->activeSelf());
    Step(60);
    EXPECT_TRUE(hud.IsGamePauseOpen());
}

}  // namespace
}  // namespace gemfall::test
