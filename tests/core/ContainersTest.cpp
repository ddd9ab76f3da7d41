/*
 * Tests three containers: a pool that refills itself in batches, a dictionary that can drop its
 * empty values, and a two-level dictionary. Plain values and smart pointers are enough for nearly
 * all of it; the one test on scene objects uses the engine fixture, because destroying objects
 * needs a running frame. Several tests also check that a lookup leaves the container unchanged,
 * which the indexer of MultiKeyDictionary does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/MultiKeyDictionary.h"
#include "core/ObjectPool.h"
#include "core/ObjectPoolDictionary.h"

namespace gemfall::test {
namespace {

// ObjectPool ---------------------------------------------------------------

// A factory that numbers what it makes: 1, 2, 3, ...
struct Counter {
    // Both the number of objects made and the value of the latest one.
    int made = 0;
    std::function<int()> Factory() {
        // Captures this, so the Counter must outlive the pool and stay where it is. The tests
        // declare it before the pool, which destroys it after.
        return [this] { return ++made; };
    }
};

TEST(ObjectPoolTest, FillsCountObjectsWhenCreated) {
    Counter counter;
    ObjectPool<int> pool(4, counter.Factory());
    EXPECT_EQ(counter.made, 4);
    EXPECT_EQ(pool.size(), 4u);
}

TEST(ObjectPoolTest, MakesAnotherBatchOnlyWhenEmpty) {
    Counter counter;
    ObjectPool<int> pool(3, counter.Factory());
    std::vector<int> popped;
    for (int i = 0; i < 3; ++i) {
        popped.push_back(pool.pop());
    }
    EXPECT_EQ(counter.made, 3) << "the first batch lasts three pops";
    // Sorted because the order within a batch is not part of what is tested; for the same reason
    // the next pop is checked against the range 4 to 6.
    std::sort(popped.begin(), popped.end());
    EXPECT_EQ(popped, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pool.size(), 0u);

    const int next = pool.pop();
    EXPECT_EQ(counter.made, 6);
    EXPECT_GE(next, 4);
    EXPECT_LE(next, 6);
    // The refill made three and the pop took one of them.
    EXPECT_EQ(pool.size(), 2u);
}

TEST(ObjectPoolTest, PushHasNoLimitAndPushedObjectsComeBackFirst) {
    Counter counter;
    ObjectPool<int> pool(2, counter.Factory());
    for (int i = 0; i < 100; ++i) {
        pool.push(1000 + i);
    }
    // 2 from the first batch plus 100 pushed: pushing neither replaces nor drops anything.
    EXPECT_EQ(pool.size(), 102u);
    // A stack: the last pushed comes out first.
    EXPECT_EQ(pool.pop(), 1099);
    EXPECT_EQ(pool.pop(), 1098);
    EXPECT_EQ(counter.made, 2);
}

TEST(ObjectPoolTest, ACountOfZeroOrLessWorksAsABatchOfOne) {
    for (const std::int16_t count : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{-300}}) {
        SCOPED_TRACE(count);
        Counter counter;
        ObjectPool<int> pool(count, counter.Factory());
        EXPECT_EQ(counter.made, 1);
        EXPECT_EQ(pool.size(), 1u);
        EXPECT_EQ(pool.pop(), 1);
        // The pool is empty now, so this pop makes a batch of one and takes it. The refill comes
        // with the pop that needs it, not after the pop that empties the pool, which is why made
        // ends at 3 and size at 0.
        EXPECT_EQ(pool.pop(), 2);
        EXPECT_EQ(pool.pop(), 3);
        EXPECT_EQ(counter.made, 3);
        EXPECT_EQ(pool.size(), 0u);
    }
}

TEST(ObjectPoolTest, HoldsObjectsThatCanOnlyMove) {
    int made = 0;
    // The pool has to move its objects in and out; a copy anywhere on this path would not compile.
    ObjectPool<std::unique_ptr<int>> pool(2, [&] { return std::make_unique<int>(++made); });
    std::unique_ptr<int> taken = pool.pop();
    ASSERT_NE(taken, nullptr);
    // Hands ownership back to the pool and leaves taken null.
    pool.push(std::move(taken));
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_NE(pool.pop(), nullptr);
}

// ObjectPoolDictionary ------------------------------------------------------

using SharedDictionary = ObjectPoolDictionary<std::string, std::shared_ptr<int>>;

TEST(ObjectPoolDictionaryTest, AddSetsOrOverwrites) {
    SharedDictionary dict;
    auto one = std::make_shared<int>(1);
    auto two = std::make_shared<int>(2);
    dict.Add("a", one);
    EXPECT_EQ(dict.Count(), 1);
    EXPECT_EQ(dict.Find("a"), one);
    dict.Add("a", two);
    EXPECT_EQ(dict.Count(), 1);
    EXPECT_EQ(dict.Find("a"), two);
    // Shared pointers compare by address, so the search asks for this very object and not for an
    // equal number.
    EXPECT_FALSE(dict.ContainsObject(one));
    EXPECT_TRUE(dict.ContainsObject(two));
}

TEST(ObjectPoolDictionaryTest, RemoveOnlyIfPresent) {
    SharedDictionary dict;
    dict.Add("a", std::make_shared<int>(1));
    dict.Add("b", std::make_shared<int>(2));
    dict.Remove("missing");
    EXPECT_EQ(dict.Count(), 2);
    dict.Remove("a");
    EXPECT_EQ(dict.Count(), 1);
    EXPECT_FALSE(dict.Contains("a"));
    EXPECT_TRUE(dict.Contains("b"));
    // Removing a key twice is as harmless as removing one that was never there.
    dict.Remove("a");
    EXPECT_EQ(dict.Count(), 1);
}

TEST(ObjectPoolDictionaryTest, FindOfAMissingKeyGivesAnEmptyValue) {
    SharedDictionary dict;
    dict.Add("a", std::make_shared<int>(1));
    EXPECT_EQ(dict.Find("missing"), nullptr);
    EXPECT_FALSE(dict.Contains("missing")) << "Find does not insert";
    EXPECT_EQ(dict.Count(), 1);

    ObjectPoolDictionary<int, int> numbers;
    // An empty value is a default one, here 0. A stored 0 looks the same, so Contains is needed to
    // tell them apart.
    EXPECT_EQ(numbers.Find(7), 0);
}

TEST(ObjectPoolDictionaryTest, RefineNullDropsEmptyValuesOnly) {
    SharedDictionary dict;
    auto kept = std::make_shared<int>(1);
    auto alsoKept = std::make_shared<int>(0);  // holds a zero: not empty
    dict.Add("kept", kept);
    dict.Add("gone", nullptr);
    dict.Add("alsoKept", alsoKept);
    dict.Add("gone too", std::shared_ptr<int>());
    // Empty values count as entries until RefineNull runs.
    ASSERT_EQ(dict.Count(), 4);

    dict.RefineNull();
    EXPECT_EQ(dict.Count(), 2);
    EXPECT_TRUE(dict.Contains("kept"));
    EXPECT_TRUE(dict.Contains("alsoKept"));
    EXPECT_FALSE(dict.Contains("gone"));
    EXPECT_FALSE(dict.Contains("gone too"));
    // No order of the values is assumed, so both are searched for.
    std::vector<std::shared_ptr<int>> values = dict.Values();
    EXPECT_EQ(values.size(), 2u);
    EXPECT_NE(std::find(values.begin(), values.end(), kept), values.end());
    EXPECT_NE(std::find(values.begin(), values.end(), alsoKept), values.end());

    // A second run finds nothing to drop and must leave the rest alone.
    dict.RefineNull();
    EXPECT_EQ(dict.Count(), 2);
}

// Scene objects held by weak handle: destroyed ones are the empty values.
class ObjectPoolDictionaryOfObjectsTest : public EngineTest {};

TEST_F(ObjectPoolDictionaryOfObjectsTest, RefineNullDropsDestroyedObjects) {
    ObjectPoolDictionary<int, ObjectRef<GameObject>> dict;
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& c = GameObject::Create("c");
    dict.Add(1, ObjectRef<GameObject>(a));
    dict.Add(2, ObjectRef<GameObject>(b));
    dict.Add(3, ObjectRef<GameObject>(c));

    Object::DestroyImmediate(b);
    Object::Destroy(c);
    // Destroy takes effect with the frame, unlike DestroyImmediate above, so the step is needed
    // before c counts as gone.
    Step();
    EXPECT_EQ(dict.Count(), 3) << "nothing goes before RefineNull";
    // The entry is still there, but its handle tests false once the object is destroyed.
    EXPECT_FALSE(dict.Find(2));
    dict.RefineNull();
    EXPECT_EQ(dict.Count(), 1);
    EXPECT_EQ(dict.Find(1).Get(), &a);
    EXPECT_TRUE(dict.ContainsObject(ObjectRef<GameObject>(a)));
}

// MultiKeyDictionary ---------------------------------------------------------

TEST(MultiKeyDictionaryTest, TheIndexerInsertsAnEmptyInnerMap) {
    MultiKeyDictionary<int, std::string, int> dict;
    // Reading through the indexer is enough to create the outer key, as with std::map. Use
    // ContainsKey to look without inserting.
    EXPECT_TRUE(dict[1].empty());
    EXPECT_EQ(dict.size(), 1u);
    EXPECT_TRUE(dict.contains(1));

    dict[1]["hp"] = 30;
    dict[2]["hp"] = 40;
    EXPECT_EQ(dict[1]["hp"], 30);
    EXPECT_EQ(dict[1].size(), 1u);
    EXPECT_EQ(dict.size(), 2u);
}

TEST(MultiKeyDictionaryTest, ContainsKeyIsFalseWhenTheFirstKeyIsMissing) {
    MultiKeyDictionary<int, std::string, int> dict;
    EXPECT_FALSE(dict.ContainsKey(1, "hp"));
    EXPECT_TRUE(dict.empty()) << "ContainsKey does not insert";

    dict[1]["hp"] = 30;
    EXPECT_TRUE(dict.ContainsKey(1, "hp"));
    // Either key may be missing: 1 exists without "speed", and 2 does not exist at all. Neither
    // question adds an entry.
    EXPECT_FALSE(dict.ContainsKey(1, "speed"));
    EXPECT_FALSE(dict.ContainsKey(2, "hp"));
    EXPECT_EQ(dict.size(), 1u);

    // Compiles because ContainsKey is a const member, so it can be used where the inserting
    // indexer is not wanted.
    const auto& readOnly = dict;
    EXPECT_TRUE(readOnly.ContainsKey(1, "hp"));
}

}  // namespace
}  // namespace gemfall::test
