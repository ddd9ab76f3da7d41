/*
 * Checks the two ways to remove objects and components: the deferred one, which leaves everything
 * in place until the frame ends, and the immediate one, which acts inside the call. Removal is
 * observed from outside, through ObjectRef handles, child and component counts, and the hook names
 * that Recorder components add to the shared journal. A helper component removes objects from
 * within its own Update, so the frame's walk is also tested while the set of components changes
 * under it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "TestComponents.h"

namespace gemfall::test {
namespace {

class DestroyTest : public EngineTest {};

TEST_F(DestroyTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReportIt) {
    GameObject& object = GameObject::Create("doomed");
    GameObject& child = GameObject::Create("child", &object.transform());
    auto& plain = child.AddComponent<Plain>();
    ObjectRef<GameObject> objectRef(object);
    ObjectRef<GameObject> childRef(child);
    ObjectRef<Plain> plainRef(plain);

    Object::Destroy(object);
    EXPECT_TRUE(objectRef) << "still there until the frame ends";
    EXPECT_FALSE(object.IsDestroyed());
    // Runs the end of the frame, where the queued removal happens. From here on the test asks only
    // the handles, not the plain references taken above.
    Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(childRef) << "the whole tree goes";
    EXPECT_FALSE(plainRef);
    EXPECT_EQ(objectRef.Get(), nullptr);
}

TEST_F(DestroyTest, DestroyImmediateActsAtOnceAndDetaches) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    ObjectRef<GameObject> childRef(child);
    Object::DestroyImmediate(child);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(parent.transform().childCount(), 0);
    // Destroying twice is harmless.
    Object::DestroyImmediate(child);
    Object::Destroy(child);
    // Passes the end of a frame, so a queued removal of the already removed child would show its
    // effect here.
    Step();
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObject) {
    GameObject& object = GameObject::Create("a");
    auto& recorder = object.AddComponent<Recorder>(journal, "a");
    object.AddComponent<Plain>();
    Step();
    // Drops the entries of waking and of the first frame, so the next comparison holds only the
    // frame of the removal.
    journal.clear();

    Object::Destroy(recorder);
    Step();
    // The component still gets its full last frame, because the removal comes after LateUpdate.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(object.componentCount(), 1);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    journal.clear();
    Step();
    EXPECT_TRUE(journal.empty());
}

// Destroys its own object from Update, and a sibling's at once.
class SelfDestroyer : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<SelfDestroyer>(*this);
    }
    ObjectRef<GameObject> victim;

protected:
    void Update() override {
        // The handle gives null when it is unset or its object is gone, so the second branch of
        // work is simply skipped then.
        if (GameObject* v = victim.Get()) {
            Object::DestroyImmediate(*v);
        }
        Object::DestroyImmediate(gameObject());
        // The memory is still valid here; only handles report the loss.
        EXPECT_TRUE(IsDestroyed());
        EXPECT_EQ(gameObject().name(), "self");
    }
};

TEST_F(DestroyTest, DestroyImmediateDuringUpdateIsSafe) {
    GameObject& self = GameObject::Create("self");
    GameObject& victim = GameObject::Create("victim");
    victim.AddComponent<Recorder>(journal, "victim");
    self.AddComponent<SelfDestroyer>().victim = &victim;
    // Registered after the destroyer: the walk must skip it once it is gone.
    GameObject& later = GameObject::Create("later");
    auto& laterRecorder = later.AddComponent<Recorder>(journal, "later");
    Step(2);
    // Two frames must give two updates; a walk that lost its place when the earlier entries
    // vanished would miss one.
    EXPECT_EQ(laterRecorder.updates, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "victim.Update"), 1)
        << "the victim ran before the destroyer in the first frame, never after";
    // Of the three roots, self and victim are gone and only later remains.
    EXPECT_EQ(engine().scenes().roots().size(), 1u);
}

}  // namespace
}  // namespace gemfall::test
