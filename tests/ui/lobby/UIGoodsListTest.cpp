/*
 * Checks that a frame holds one chest picture at a time and that replaced pictures are reused
 * through the pool of UIGoodsList. The test compares object pointers, because an equal name alone
 * would not tell a reused picture from a new copy.
 */
#include <gtest/gtest.h>

#include "LobbyFixture.h"
#include "ui/lobby/UIGoodsList.h"

namespace gemfall::test {
namespace {

class UIGoodsListTest : public LobbyTest {
protected:
    Transform& Frame(const char* name) {
        return GameObject::Create(name, &main_->transform()).transform();
    }
};

TEST_F(UIGoodsListTest, AFrameKeepsThePictureItShowsAndGivesBackAnyOther) {
    UIGoodsList& goods = *UIGoodsList::instance();
    Transform& frame = Frame("Frame");
    GameObject* wood = goods.SetGoodsItem(frame, "Chest_Wood");
    ASSERT_NE(wood, nullptr);
    EXPECT_TRUE(wood->activeSelf());
    EXPECT_EQ(wood->name(), "Chest_Wood");
    // The same name again must neither build a second picture nor swap the first: same pointer,
    // still one child.
    EXPECT_EQ(goods.SetGoodsItem(frame, "Chest_Wood"), wood);
    EXPECT_EQ(frame.childCount(), 1);

    // Another picture sends the first back to the pool...
    GameObject* gold = goods.SetGoodsItem(frame, "Chest_Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_NE(gold, wood);
    EXPECT_EQ(frame.childCount(), 1);
    EXPECT_FALSE(wood->activeSelf());
    EXPECT_EQ(wood->transform().parent(), &goods.transform());
    // ...from where the next frame asking for it gets that very one.
    Transform& other = Frame("Other");
    EXPECT_EQ(goods.SetGoodsItem(other, "Chest_Wood"), wood);
    EXPECT_TRUE(wood->activeSelf());
    EXPECT_EQ(wood->transform().parent(), &other);

    // An unknown name gives null, so callers have to check the result.
    EXPECT_EQ(goods.SetGoodsItem(Frame("Unknown"), "Chest_Nowhere"), nullptr);
}

}  // namespace
}  // namespace gemfall::test
