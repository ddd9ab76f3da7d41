/*
 * Fixes the order and the conditions under which component hooks run, from Awake to OnDestroy.
 * Recorder components append their label and hook name to the journal, and each test clears it,
 * triggers one change and compares the exact list. Some hooks run inside the call that causes
 * them, such as Awake on adding to an active object, while Start and the updates need a Step().
 * Small helper components add the special cases: one without updates, and one that creates an
 * object during its Update.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TestComponents.h"

namespace gemfall::test {
namespace {

using Journal = std::vector<std::string>;

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, HooksRunInOrderOverFrames) {
    GameObject& object = GameObject::Create("a");
    object.AddComponent<Recorder>(journal, "a");
    // The object is active, so both hooks have run inside AddComponent, before any frame.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));

    journal.clear();
    Step();
    // Start belongs to the first frame only; the second frame below has the same list without it.
    EXPECT_EQ(journal, (Journal{"a.Start", "a.Update", "a.LateUpdate"}));

    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate"}));

    journal.clear();
    Object::Destroy(object);
    EXPECT_TRUE(journal.empty()) << "Destroy waits for the end of the frame";
    Step();
    EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, EveryStartOfAFrameRunsBeforeAnyUpdate) {
    GameObject::Create("a").AddComponent<Recorder>(journal, "a");
    GameObject::Create("b").AddComponent<Recorder>(journal, "b");
    // Clears the Awake and OnEnable entries of both objects, leaving only what the frame itself
    // runs.
    journal.clear();
    Step();
    // The phases are complete before the next begins: b has started before a gets its first
    // Update, so an Update can rely on the Start of other components.
    EXPECT_EQ(journal, (Journal{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                "b.LateUpdate"}));
}

// Has no Update and no LateUpdate: the frame's walks leave it out.
class Still : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Still>(*this); }
};

// Components without Updates come, go and wake between the others without
// changing the order of those that have them.
TEST_F(LifecycleTest, ComponentsWithoutUpdatesLeaveTheOthersInOrder) {
    GameObject::Create("a").AddComponent<Recorder>(journal, "a");
    GameObject& still = GameObject::Create("still");
    still.AddComponent<Still>();
    GameObject& b = GameObject::Create("b");
    b.AddComponent<Recorder>(journal, "b");
    Step(2);
    // The removal and the switching off of b fall into the same frame, so two components leave
    // between the others at once.
    Object::Destroy(still);
    b.SetActive(false);
    Step();
    b.SetActive(true);
    GameObject::Create("c").AddComponent<Recorder>(journal, "c");
    GameObject::Create("still2").AddComponent<Still>();
    // Takes up c's Start, so the frame compared below consists of updates only.
    Step();
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                "c.LateUpdate"}));
}

// A component made by another's Update waits for the next frame.
class Spawner : public Component {
public:
    // Keeps the address of the journal, which must therefore outlive this component and its
    // copies.
    explicit Spawner(Journal& journal) : journal_(&journal) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Spawner>(*this); }

protected:
    void Update() override {
        if (!spawned_) {
            // Set before the object is created, and checked in each Update, so later frames add no
            // second one.
            spawned_ = true;
            GameObject::Create("late").AddComponent<Recorder>(*journal_, "late");
        }
    }

private:
    Journal* journal_;
    bool spawned_ = false;
};

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject::Create("spawner").AddComponent<Spawner>(journal);
    Step();
    // The new component wakes at once in the middle of the walk, but is left out of the rest of
    // this frame, LateUpdate included.
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject& object = GameObject::Create("a");
    // Has to come before AddComponent, which would otherwise wake the component immediately.
    object.SetActive(false);
    object.AddComponent<Recorder>(journal, "a");
    Step();
    EXPECT_TRUE(journal.empty());

    object.SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    journal.clear();
    object.SetActive(false);
    object.SetActive(true);
    // The first activation has already used up Awake, so switching off and on again gives only the
    // pair of OnDisable and OnEnable.
    EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnEnable"})) << "Awake runs once";
}

TEST_F(LifecycleTest, EnabledFlagAndActivationBothGateOnEnable) {
    GameObject& object = GameObject::Create("a");
    auto& recorder = object.AddComponent<Recorder>(journal, "a");
    Step();
    journal.clear();

    recorder.SetEnabled(false);
    Step();
    EXPECT_EQ(journal, (Journal{"a.OnDisable"})) << "a disabled component gets no Update";

    journal.clear();
    // The component is already disabled, so switching its object off must not report a second
    // OnDisable.
    object.SetActive(false);
    recorder.SetEnabled(true);
    EXPECT_TRUE(journal.empty()) << "enabled on an inactive object: no OnEnable yet";
    // Only now are both conditions met, the component's flag and the object's activity, and
    // OnEnable follows.
    object.SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
    GameObject& object = GameObject::Create("a");
    auto& recorder = object.AddComponent<Recorder>(journal, "a");
    recorder.SetEnabled(false);
    Step(3);
    // Three frames pass without a Start, since a disabled component is not started. Awake and the
    // first OnEnable came from adding it while enabled.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    journal.clear();
    recorder.SetEnabled(true);
    Step();
    // Start is still owed after the earlier frames and runs in the first frame in which the
    // component is enabled.
    EXPECT_EQ(journal, (Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationPropagatesTopDownThroughChildren) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", &root.transform());
    GameObject& grandchild = GameObject::Create("grandchild", &child.transform());
    root.AddComponent<Recorder>(journal, "root");
    child.AddComponent<Recorder>(journal, "child");
    grandchild.AddComponent<Recorder>(journal, "grandchild");
    journal.clear();

    root.SetActive(false);
    EXPECT_FALSE(grandchild.activeInHierarchy());
    // A node's own flag stays as it was; only the state derived from its ancestors changes.
    EXPECT_TRUE(grandchild.activeSelf());
    EXPECT_EQ(journal, (Journal{"root.OnDisable", "child.OnDisable", "grandchild.OnDisable"}));

    journal.clear();
    // Changes the child's own flag while the root already keeps it inactive, so this causes no
    // hook. It matters on the next line, where the root's return stops at this child.
    child.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(journal, (Journal{"root.OnEnable"})) << "an inactive child keeps its tree inactive";
    EXPECT_FALSE(grandchild.activeInHierarchy());

    journal.clear();
    // The root is active again, so this one flag was all that held back both child and grandchild,
    // and they are enabled from the top down.
    child.SetActive(true);
    EXPECT_EQ(journal, (Journal{"child.OnEnable", "grandchild.OnEnable"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDeactivates) {
    GameObject& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    GameObject& object = GameObject::Create("a");
    object.AddComponent<Recorder>(journal, "a");
    journal.clear();

    // The object's own flag stays on; it becomes inactive through its new parent alone, and
    // OnDisable runs inside the call.
    object.transform().SetParent(&hidden.transform());
    EXPECT_EQ(journal, (Journal{"a.OnDisable"}));
    object.transform().SetParent(nullptr);
    // The journal was not cleared in between, so the list holds both moves. Becoming a root again
    // brings OnEnable but no second Awake.
    EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponents) {
    GameObject::Create("a").AddComponent<Recorder>(journal, "a");
    GameObject& off = GameObject::Create("off");
    off.AddComponent<Recorder>(journal, "off");
    off.SetActive(false);
    journal.clear();

    engine().SetApplicationPaused(true);
    // Repeats the current state on purpose; the journal may show only one Pause.
    engine().SetApplicationPaused(true);
    engine().SetApplicationPaused(false);
    EXPECT_EQ(journal, (Journal{"a.Pause", "a.Resume"}));

    journal.clear();
    engine().Shutdown();
    // The switched-off component gets no Quit, and its OnDisable has already run, so OnDestroy is
    // all that is left for it. It gets that one because it did wake before it was switched off.
    EXPECT_EQ(journal, (Journal{"a.Quit", "a.OnDisable", "a.OnDestroy", "off.OnDestroy"}));
}

}  // namespace
}  // namespace gemfall::test
