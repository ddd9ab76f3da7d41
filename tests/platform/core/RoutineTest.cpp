/*
 * Tests coroutine routines that a component starts and that the engine resumes at fixed points of
 * the frame. A routine runs to its first wait inside StartRoutine; after that, each Step() resumes
 * those whose wait is over, between Update and LateUpdate or at the end of the frame. The Host
 * component and the routines write to one journal, so their relative order can be compared. Other
 * tests cover stopping, through a handle, the owner or an exception, and nesting, where a routine
 * awaits another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "EngineFixture.h"
#include "TestComponents.h"
#include "platform/core/Time.h"

namespace gemfall::test {
namespace {

using Journal = std::vector<std::string>;

// A component whose Update and LateUpdate write to the journal, so routine
// steps can be placed within the frame.
class Host : public Component {
public:
    explicit Host(Journal& journal) : journal(&journal) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Host>(*this); }
    Journal* journal;

protected:
    void Update() override { journal->push_back("Update"); }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
};

// Sets a flag when the routine's frame is torn down.
struct Sentinel {
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};

class RoutineTest : public EngineTest {
protected:
    // The members are initialised in the order of their declaration, so object must stay declared
    // before host. The journal belongs to the base class and exists already.
    RoutineTest() : object(GameObject::Create("host")), host(object.AddComponent<Host>(journal)) {
        Step();  // Start has run; frames below are plain frames
        journal.clear();
    }

    GameObject& object;
    Host& host;
};

// The routine keeps this reference across its waits, so the journal has to outlive it. The same
// holds for the reference parameters of the routines below.
Routine Ticker(Journal& journal, int steps) {
    for (int i = 0; i < steps; ++i) {
        journal.push_back("tick" + std::to_string(i));
        co_await NextFrame();
    }
    journal.push_back("done");
}

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenAfterEachUpdate) {
    RoutineHandle handle = host.StartRoutine(Ticker(journal, 2));
    EXPECT_EQ(journal, (Journal{"tick0"}));
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_EQ(journal, (Journal{"tick0", "Update", "tick1", "LateUpdate"}));
    Step();
    // The first frame left entries 0 to 3. The second adds Update at 4, and the loop's end then
    // writes done at 5.
    EXPECT_EQ(journal.at(5), "done");
    EXPECT_FALSE(handle.IsRunning());
    handle.Stop();  // after the end: harmless
}

Routine Timed(double& resumedAt, float seconds, bool real) {
    if (real) {
        co_await WaitRealtime(seconds);
    } else {
        co_await WaitSeconds(seconds);
    }
    // Writes the unscaled clock for both kinds of wait, so their results can be compared even
    // while scaled time stands still. The callers preset -1, so a negative value means still
    // waiting.
    resumedAt = Time::unscaledTime();
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsDoNot) {
    double scaledAt = -1;
    double realAt = -1;
    const double start = Time::unscaledTime();
    host.StartRoutine(Timed(scaledAt, 1.0f, false));
    host.StartRoutine(Timed(realAt, 1.0f, true));

    // Stops one step short of the second, so a wait that ends too early is noticed; the next step
    // completes it.
    Step(59);
    EXPECT_LT(scaledAt, 0) << "one second is 60 fixed steps";
    Step();
    EXPECT_NEAR(scaledAt - start, 1.0, 1e-4);
    EXPECT_NEAR(realAt - start, 1.0, 1e-4);

    scaledAt = realAt = -1;
    Time::SetTimeScale(0.0f);
    const double paused = Time::unscaledTime();
    host.StartRoutine(Timed(scaledAt, 0.5f, false));
    host.StartRoutine(Timed(realAt, 0.5f, true));
    // Two seconds of real time pass, well beyond the half second waited for, but at scale zero
    // none of it counts for the scaled wait.
    Step(120);
    EXPECT_LT(scaledAt, 0) << "scaled time stands still";
    EXPECT_NEAR(realAt - paused, 0.5, 1e-4);
    Time::SetTimeScale(1.0f);
    // At 60 steps a second this is exactly the half second that the scaled wait still has left in
    // full.
    Step(30);
    EXPECT_GT(scaledAt, 0);
}

Routine EndOfFrameThenUntil(Journal& journal, const bool& go) {
    co_await EndOfFrame();
    journal.push_back("end");
    co_await EndOfFrame();
    journal.push_back("end again");
    // The condition refers to the caller's variable, so a change made there between frames is
    // seen. The variable must live as long as the routine waits.
    co_await WaitUntil([&go] { return go; });
    journal.push_back("until");
}

TEST_F(RoutineTest, EndOfFrameAndWaitUntil) {
    bool go = false;
    host.StartRoutine(EndOfFrameThenUntil(journal, go));
    Step();
    EXPECT_EQ(journal, (Journal{"Update", "LateUpdate", "end"}))
        << "an EndOfFrame wait set before the frame ends is over at its end";
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"Update", "LateUpdate", "end again"}))
        << "one set at the end of a frame belongs to the next";
    journal.clear();
    // The condition stays false for three frames and the routine must not go on in any of them.
    Step(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "until"), 0);
    go = true;
    Step();
    EXPECT_EQ(journal.back(), "LateUpdate");
    // The condition is checked after Update, so the entry stands just before the frame's final
    // LateUpdate.
    EXPECT_EQ(journal.at(journal.size() - 2), "until");
}

Routine Guarded(bool& torn, Journal& journal) {
    // The loop has no end, so this local is destroyed only when the coroutine's frame is. A true
    // flag therefore proves that the routine was stopped and its memory cleaned up, not merely
    // left unresumed.
    Sentinel sentinel{&torn};
    for (;;) {
        journal.push_back("step");
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesForGood) {
    bool torn = false;
    RoutineHandle handle = host.StartRoutine(Guarded(torn, journal));
    Step();
    object.SetActive(false);
    // The coroutine's frame is gone as soon as SetActive returns, without waiting for another
    // step.
    EXPECT_TRUE(torn);
    EXPECT_FALSE(handle.IsRunning());
    // Activating the object again must not revive the routine, so the two frames below add no step
    // entry.
    object.SetActive(true);
    journal.clear();
    Step(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "step"), 0);

    // Disabling the component alone does not stop them.
    torn = false;
    handle = host.StartRoutine(Guarded(torn, journal));
    host.SetEnabled(false);
    Step();
    EXPECT_TRUE(handle.IsRunning());

    // Nor can one start while the object is inactive.
    object.SetActive(false);
    LogCapture log;
    EXPECT_FALSE(host.StartRoutine(Guarded(torn, journal)).IsRunning());
    EXPECT_TRUE(log.Contains("cannot start on an inactive object"));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    bool torn = false;
    host.StartRoutine(Guarded(torn, journal));
    Object::Destroy(object);
    // The owner is still there until the frame ends, and its routine lives just as long.
    EXPECT_FALSE(torn);
    Step();
    EXPECT_TRUE(torn);
    EXPECT_EQ(engine().routines().runningCount(), 0);
}

Routine StopsItself(RoutineHandle& self, Journal& journal) {
    // This wait is needed: the caller assigns the handle only after StartRoutine has returned, so
    // self is not yet usable during the first stretch of the routine.
    co_await NextFrame();
    // A coroutine's frame cannot be destroyed while its code is running, so a stop from inside
    // takes effect at the next wait.
    self.Stop();
    journal.push_back("after stop");  // runs on to the next wait
    co_await NextFrame();
    journal.push_back("never");
}

TEST_F(RoutineTest, StoppedThroughItsHandleEvenFromInside) {
    bool torn = false;
    RoutineHandle outside = host.StartRoutine(Guarded(torn, journal));
    outside.Stop();
    // Stopped from outside, the routine is suspended, and its frame is destroyed within the call.
    EXPECT_TRUE(torn);

    RoutineHandle self;
    self = host.StartRoutine(StopsItself(self, journal));
    Step(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "after stop"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "never"), 0);
    EXPECT_FALSE(self.IsRunning());
}

Routine Child(Journal& journal) {
    journal.push_back("child begins");
    co_await NextFrame();
    journal.push_back("child ends");
}

Routine Parent(Journal& journal) {
    journal.push_back("parent begins");
    co_await Child(journal);
    journal.push_back("parent goes on");
    co_await Child(journal);
    journal.push_back("parent ends");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItNested) {
    RoutineHandle handle = host.StartRoutine(Parent(journal));
    // The start runs as far as the first child's wait. The first step ends that child, lets the
    // parent go on and begins the second child; the second step ends both. Nesting costs no extra
    // frames.
    Step(2);
    // Takes out the entries of the Host component, so only the order of the routines is compared.
    std::erase_if(journal, [](const std::string& s) { return s == "Update" || s == "LateUpdate"; });
    EXPECT_EQ(journal, (Journal{"parent begins", "child begins", "child ends", "parent goes on",
                                "child begins", "child ends", "parent ends"}));
    EXPECT_FALSE(handle.IsRunning());
}

Routine StartsAnother(Component& owner, Journal& journal) {
    co_await NextFrame();
    journal.push_back("first resumes");
    // Runs the new routine to its first wait while the engine is still walking the list, so
    // starting one may add to that list in the middle of the walk.
    owner.StartRoutine(Ticker(journal, 1));
}

TEST_F(RoutineTest, RoutineStartedDuringTheWalkWaitsForTheNextOne) {
    host.StartRoutine(StartsAnother(host, journal));
    Step();
    std::erase_if(journal, [](const std::string& s) { return s == "Update" || s == "LateUpdate"; });
    // There is no done entry yet: the routine was added during this walk, and its wait for the
    // next frame must not be ended by the same walk.
    EXPECT_EQ(journal, (Journal{"first resumes", "tick0"}));
    Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "done"), 1);
}

Routine Throws(Journal& journal) {
    co_await NextFrame();
    throw std::runtime_error("broken step");
    journal.push_back("unreachable");
}

Routine ParentOfThrower(Journal& journal) {
    // The exception passes from the awaited routine to this one, and the whole chain ends with it,
    // so the next line is not reached.
    co_await Throws(journal);
    journal.push_back("parent went on");
}

TEST_F(RoutineTest, ARoutineThatThrowsIsStoppedAndLogged) {
    LogCapture log;
    RoutineHandle handle = host.StartRoutine(ParentOfThrower(journal));
    // The first step throws. The second shows that neither the routine nor its parent is resumed
    // afterwards.
    Step(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(log.Contains("broken step"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "parent went on"), 0);
    EXPECT_EQ(engine().routines().runningCount(), 0);
}

}  // namespace
}  // namespace gemfall::test
