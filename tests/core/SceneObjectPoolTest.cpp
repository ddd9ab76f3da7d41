/*
 * Exercises the pool that hands out copies of a template object and takes them back for reuse.
 * GetItem looks for a held object under the template's name and otherwise copies the template;
 * ReturnItem switches the object off, moves it below the pool's own object and queues it under the
 * name it has at that moment. The held lists belong to the pool instance, so the fixture fetches
 * that instance once and the tests read its state through GetHeldCount. Reuse is proved by
 * comparing addresses, since a fresh copy would look the same in its fields.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TestComponents.h"
#include "core/SceneObjectPool.h"

namespace gemfall::test {
namespace {

class SceneObjectPoolTest : public EngineTest {
protected:
    // The base fixture is constructed before these members, so the engine is there when the
    // template is created and the pool is looked up.
    SceneObjectPoolTest() : gem_(MakeTemplate("Gem")), pool_(*SceneObjectPool::instance()) {}

    // An inactive tree as content/ builds one: a root with a component and a
    // child.
    static GameObject& MakeTemplate(const std::string& name) {
        GameObject& root = GameObject::Create(name);
        // The value 7, the child and the position are marks by which the tests recognise a full
        // copy of the tree.
        root.AddComponent<Plain>().value = 7;
        GameObject::Create("shine", &root.transform());
        root.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        // Left inactive, so that a copy found active must have been switched on by GetItem and did
        // not just inherit the state.
        root.SetActive(false);
        return root;
    }

    GameObject& gem_;
    SceneObjectPool& pool_;
};

TEST_F(SceneObjectPoolTest, AReturnedObjectComesBackActiveAndTheListIsOneShorter) {
    GameObject& first = pool_.GetItem(gem_);
    GameObject& second = pool_.GetItem(gem_);
    pool_.ReturnItem(first);
    pool_.ReturnItem(second);
    ASSERT_EQ(pool_.GetHeldCount("Gem"), 2);

    GameObject& again = pool_.GetItem(gem_);
    // The one returned first comes out first, which leaves second as the only one held.
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.activeSelf());
    EXPECT_TRUE(again.activeInHierarchy());
    EXPECT_EQ(pool_.GetHeldCount("Gem"), 1);
}

TEST_F(SceneObjectPoolTest, ObjectsComeOutInTheOrderTheyWereReturned) {
    GameObject& a = pool_.GetItem(gem_);
    GameObject& b = pool_.GetItem(gem_);
    GameObject& c = pool_.GetItem(gem_);
    // Returned in another order than made.
    pool_.ReturnItem(b);
    pool_.ReturnItem(c);
    pool_.ReturnItem(a);
    // The list is b, c, a. Taking b leaves c, a; returning it makes c, a, b, which is the order
    // the last three takes must follow.
    EXPECT_EQ(&pool_.GetItem(gem_), &b);
    // A return between two takes queues behind the ones held.
    pool_.ReturnItem(b);
    EXPECT_EQ(&pool_.GetItem(gem_), &c);
    EXPECT_EQ(&pool_.GetItem(gem_), &a);
    EXPECT_EQ(&pool_.GetItem(gem_), &b);
    EXPECT_EQ(pool_.GetHeldCount("Gem"), 0);
}

TEST_F(SceneObjectPoolTest, SteadyUseKeepsTheOrder) {
    std::vector<GameObject*> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(&pool_.GetItem(gem_));
    }
    for (GameObject* item : items) {
        pool_.ReturnItem(*item);
    }
    // Take one, give one back, many times: a first-in, first-out rotation.
    for (int round = 0; round < 23; ++round) {
        GameObject& taken = pool_.GetItem(gem_);
        // Each round moves the head of the list to its tail, so the order repeats every five
        // rounds: round 7 must take items[2]. The 23 rounds are four full turns and three more.
        ASSERT_EQ(&taken, items[static_cast<std::size_t>(round % 5)]) << "round " << round;
        pool_.ReturnItem(taken);
        ASSERT_EQ(pool_.GetHeldCount("Gem"), 5);
    }
}

TEST_F(SceneObjectPoolTest, ANameNeverSeenMakesANewActiveCopyNamedAsTheTemplate) {
    // Asking for the count of a name the pool does not hold gives 0.
    ASSERT_EQ(pool_.GetHeldCount("Gem"), 0);
    GameObject& copy = pool_.GetItem(gem_);
    EXPECT_NE(&copy, &gem_);
    EXPECT_EQ(copy.name(), "Gem");
    EXPECT_TRUE(copy.activeSelf());
    EXPECT_TRUE(copy.activeInHierarchy());
    ASSERT_NE(copy.GetComponent<Plain>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Plain>()->value, 7);
    ASSERT_EQ(copy.transform().childCount(), 1);
    EXPECT_EQ(copy.transform().GetChild(0).gameObject().name(), "shine");
    EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));

    // The template is untouched.
    EXPECT_FALSE(gem_.IsDestroyed());
    EXPECT_FALSE(gem_.activeSelf());
    EXPECT_EQ(gem_.name(), "Gem");
    EXPECT_EQ(gem_.transform().parent(), nullptr);
    EXPECT_EQ(gem_.transform().childCount(), 1);
    // The 1 is the Plain component; the transform is not part of this count.
    EXPECT_EQ(gem_.componentCount(), 1);
    EXPECT_EQ(gem_.transform().localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    // The copy in use is not counted either: an object counts as held only after it is returned.
    EXPECT_EQ(pool_.GetHeldCount("Gem"), 0);
}

TEST_F(SceneObjectPoolTest, EachTemplateNameHasItsOwnList) {
    GameObject& knife = MakeTemplate("Knife");
    GameObject& gem = pool_.GetItem(gem_);
    pool_.ReturnItem(gem);
    GameObject& newKnife = pool_.GetItem(knife);
    // A held gem must not be handed out for another template, even though it is free.
    EXPECT_NE(&newKnife, &gem);
    EXPECT_EQ(newKnife.name(), "Knife");
    EXPECT_EQ(pool_.GetHeldCount("Gem"), 1);
    EXPECT_EQ(pool_.GetHeldCount("Knife"), 0);
}

TEST_F(SceneObjectPoolTest, AnItemIsKeptUnderItsCurrentName) {
    GameObject& item = pool_.GetItem(gem_);
    // The pool files the item by the name it has on return, not by the template it was copied
    // from. The next request for "Gem" therefore finds nothing held and makes a new copy.
    item.SetName("Gem (blue)");
    pool_.ReturnItem(item);
    EXPECT_EQ(pool_.GetHeldCount("Gem"), 0);
    EXPECT_EQ(pool_.GetHeldCount("Gem (blue)"), 1);
    EXPECT_NE(&pool_.GetItem(gem_), &item);
}

TEST_F(SceneObjectPoolTest, AReturnedItemIsInactiveUnderThePoolsObject) {
    GameObject& item = pool_.GetItem(gem_);
    GameObject& holder = GameObject::Create("holder");
    // Placed below another object first, so that the move under the pool on return can be seen.
    item.transform().SetParent(&holder.transform());
    pool_.ReturnItem(item);
    EXPECT_FALSE(item.activeSelf());
    EXPECT_FALSE(item.activeInHierarchy());
    EXPECT_EQ(item.transform().parent(), &pool_.transform());
    EXPECT_EQ(holder.transform().childCount(), 0);

    // Handed out again, it stays where it is; callers place it.
    GameObject& again = pool_.GetItem(gem_);
    ASSERT_EQ(&again, &item);
    EXPECT_EQ(again.transform().parent(), &pool_.transform());
    EXPECT_TRUE(again.activeInHierarchy());
}

TEST_F(SceneObjectPoolTest, AnItemReturnedTwiceIsHeldOnce) {
    GameObject& item = pool_.GetItem(gem_);
    pool_.ReturnItem(item);
    // Started after the first return, so that the message it finds can only come from the second
    // one.
    LogCapture log;
    pool_.ReturnItem(item);
    EXPECT_EQ(pool_.GetHeldCount("Gem"), 1);
    EXPECT_TRUE(log.Contains("returned twice"));

    // The first take empties the list, so the second must make a new object. A double entry would
    // give two callers the same one.
    EXPECT_EQ(&pool_.GetItem(gem_), &item);
    EXPECT_NE(&pool_.GetItem(gem_), &item) << "not handed out a second time";
}

TEST_F(SceneObjectPoolTest, AnItemDestroyedWhileHeldIsSkipped) {
    GameObject& a = pool_.GetItem(gem_);
    GameObject& b = pool_.GetItem(gem_);
    GameObject& c = pool_.GetItem(gem_);
    pool_.ReturnItem(a);
    pool_.ReturnItem(b);
    pool_.ReturnItem(c);

    // An immediate destroy lowers the count from 3 to 2 at once; the deferred one shows after a
    // step, leaving 1. Only c is left to hand out, and the take after it must make a fresh object.
    Object::DestroyImmediate(a);
    EXPECT_EQ(pool_.GetHeldCount("Gem"), 2);
    Object::Destroy(b);
    Step();
    EXPECT_EQ(pool_.GetHeldCount("Gem"), 1);

    EXPECT_EQ(&pool_.GetItem(gem_), &c);
    GameObject& fresh = pool_.GetItem(gem_);
    EXPECT_NE(&fresh, &c);
    EXPECT_FALSE(fresh.IsDestroyed());
    EXPECT_TRUE(fresh.activeSelf());
}

TEST_F(SceneObjectPoolTest, ADestroyedItemIsNotTakenBack) {
    GameObject& item = pool_.GetItem(gem_);
    Object::DestroyImmediate(item);
    LogCapture log;
    // Returning a destroyed object is refused: something is logged and nothing is queued, so the
    // next take yields a live one.
    pool_.ReturnItem(item);
    EXPECT_EQ(pool_.GetHeldCount("Gem"), 0);
    EXPECT_FALSE(log.lines().empty());
    GameObject& fresh = pool_.GetItem(gem_);
    EXPECT_FALSE(fresh.IsDestroyed());
}

TEST_F(SceneObjectPoolTest, ThePoolIsASceneSingleton) {
    // The fixture's constructor has already asked for the instance, so these lines check the
    // object which that lookup made, named after the type.
    EXPECT_EQ(SceneObjectPool::instance(), &pool_);
    EXPECT_EQ(pool_.gameObject().name(), "SceneObjectPool");
    EXPECT_TRUE(SceneObjectPool::IsInstance());
}

}  // namespace
}  // namespace gemfall::test
