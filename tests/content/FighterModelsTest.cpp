#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "EngineFixture.h"
#include "content/FighterModels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animation.h"
#include "platform/render/MeshRenderer.h"

namespace gemfall::test {
namespace {

class FighterModelsTest : public EngineTest {};

// Every model has its clips, every curve of them moves a part the model has
// (a misspelt path would leave a limb frozen), and the attack releases once.
TEST_F(FighterModelsTest, EveryModelHasItsClipsAndTheirCurvesFindTheirParts) {
    FighterModels models;
    for (const int modelNo : {1, 2, 3, 4, 5, 6, 7, 8, 101, 102, 103}) {
        SCOPED_TRACE(modelNo);
        ASSERT_TRUE(FighterModels::IsKnown(modelNo));
        GameObject& model = models.Build(modelNo);
        auto* player = model.GetComponent<Animation>();
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->IsPlaying(FighterModels::kStand));
        for (const std::string_view name :
             {FighterModels::kStand, FighterModels::kMove, FighterModels::kAttack}) {
            const AnimationState* state = player->GetState(name);
            ASSERT_NE(state, nullptr) << name;
            for (const TransformCurve& curve : state->clip->curves) {
                EXPECT_NE(model.transform().FindPath(curve.path), nullptr)
                    << name << " " << curve.path;
            }
        }
        const auto& attack = *player->GetState(FighterModels::kAttack)->clip;
        EXPECT_EQ(attack.wrapMode, WrapMode::Once);
        EXPECT_TRUE(attack.HasEvent(FighterModels::kThrowEvent));
    }
    EXPECT_FALSE(FighterModels::IsKnown(99));
}

// Copies of a model share its meshes and materials, so a crowd draws
// instanced.
TEST_F(FighterModelsTest, CopiesOfAModelShareItsMeshesAndMaterials) {
    FighterModels models;
    GameObject& first = models.Build(2);
    GameObject& second = models.Build(2);
    const auto* a =
        first.transform().FindPath("Hips/Torso")->gameObject().GetComponent<MeshRenderer>();
    const auto* b =
        second.transform().FindPath("Hips/Torso")->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->mesh(), b->mesh());
    EXPECT_EQ(a->material(), b->material());
    EXPECT_TRUE(first.activeInHierarchy());
}

}  // namespace
}  // namespace gemfall::test
