#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "devtools/ShowcaseScene.h"
#include "devtools/ShowcaseWalker.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"

namespace gemfall::test {
namespace {

class ShowcaseTest : public EngineTest {};

// The showcase is the proof that the backends work together: after ten
// seconds of walking into walls, pillars and each other, every figure is
// still inside the arena and standing on the floor.
TEST_F(ShowcaseTest, FiguresStayInsideTheArenaAndOnTheFloor) {
    ShowcaseOptions options;
    options.figures = 40;
    BuildShowcaseScene(options);
    Step(1);
    std::vector<ShowcaseWalker*> walkers;
    engine().components().FindAllActive(walkers);
    ASSERT_EQ(walkers.size(), 40u);
    std::vector<glm::vec3> start;
    for (auto* walker : walkers) {
        start.push_back(walker->transform().position());
    }

    Step(600);

    int walked = 0;
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        const glm::vec3 p = walkers[i]->transform().position();
        SCOPED_TRACE(walkers[i]->gameObject().name());
        EXPECT_LT(std::abs(p.x), 14.0f);
        EXPECT_LT(std::abs(p.z), 14.0f);
        EXPECT_NEAR(p.y, 0.0f, 0.1f);
        EXPECT_TRUE(walkers[i]->gameObject().GetComponent<CharacterController>()->isGrounded());
        walked += glm::distance(p, start[i]) > 1.0f ? 1 : 0;
    }
    EXPECT_GT(walked, 30);
}

}  // namespace
}  // namespace gemfall::test
