#include "content/EffectBuilder.h"
#include "match/EffectManager.h"
#include "match/MatchFixture.h"

namespace gemfall::test {
namespace {

using EffectType = EffectManager::EffectType;

class MatchPoolTest : public MatchTest {
protected:
    MatchPoolTest() {
        EffectBuilder::BuildEffectManager();
        match_->footPrint = &EffectBuilder::BuildFootPrintTemplate();
    }
};

// A fallen bot is destroyed; the healing glow it carried goes back to the
// effect pool instead of going down with it, so refills do not drain the pool.
TEST_F(MatchPoolTest, AFallenBotGivesItsPooledEffectsBack) {
    SetSteps({{4, 4}});
    StartStep();
    const EffectManager& effects = *EffectManager::instance();
    const int pooled = effects.GetPooledCount(EffectType::Heal);
    const auto bots = Bots();
    ASSERT_EQ(bots.size(), 3u);
    Kill(*bots[0], 0);
    Step(2);
    EXPECT_EQ(effects.GetPooledCount(EffectType::Heal), pooled + 1);
}

// The step's start lays ready the footprints its fighters leave at once, so
// walking takes them without making any.
TEST_F(MatchPoolTest, AStepStartsWithTheFootprintsOfAllItsFighters) {
    SetSteps({{4, 4}});
    StartStep();
    EXPECT_GE(match_->FootPrintList.size() + match_->FootPrintAllocList.size(), 4u * 30u);
    const std::size_t made = match_->FootPrintList.size() + match_->FootPrintAllocList.size();
    Step(10 * 60);
    EXPECT_EQ(match_->FootPrintList.size() + match_->FootPrintAllocList.size(), made);
}

}  // namespace
}  // namespace gemfall::test
