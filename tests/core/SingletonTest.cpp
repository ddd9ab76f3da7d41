/*
 * Checks how one instance per type is found, created, kept and dropped, for scene managers, for
 * services that outlive scene loads and for plain objects. A component can register in its wake-up
 * or on the first lookup, and instance() creates an object named after the type when none is
 * found. A second component that wakes through the base is destroyed with its whole object, while
 * a type that overrides the wake-up keeps its duplicates. The registration is shared by the whole
 * type, so the tests also cover what becomes of it after a scene load, after shutdown and under a
 * second engine.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "TestComponents.h"
#include "core/Immortal.h"
#include "core/SceneSingleton.h"
#include "core/Singleton.h"
#include "platform/core/SceneManager.h"

namespace gemfall::test {
namespace {

// A scene manager whose wake-up calls the base, so it registers as it wakes.
class MyManager : public SceneSingleton<MyManager> {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<MyManager>(*this); }
    // Which one of several this is.
    int label = 0;
};

// A scene manager with a wake-up of its own that does not call the base: it
// registers only when first looked up.
class SelfWaking : public SceneSingleton<SelfWaking> {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<SelfWaking>(*this);
    }
    int label = 0;
    // Shows that the wake-up ran, which cannot be told from the registration for this type.
    bool awoke = false;

protected:
    void Awake() override { awoke = true; }
};

// A service that survives scene loads; counts its OnInit calls over all
// instances.
class MyService : public Immortal<MyService> {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<MyService>(*this); }
    // A static outlives the single test, so it has to be set back to 0 before counts are compared.
    static inline int initCalls = 0;

protected:
    void OnInit() override { ++initCalls; }
};

// A plain object made once per process; its construction is slow, so that
// threads asking at once really overlap.
class Tables : public Singleton<Tables> {
public:
    Tables() {
        // Counted before the sleep, so a second construction begun within those 20 ms would show
        // up. The counter is atomic because such constructions would run on different threads.
        constructions.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    static inline std::atomic<int> constructions{0};
    int value = 42;
};

class SingletonTest : public EngineTest {
protected:
    // Without this the counts would carry over from whichever test ran earlier in the same
    // process.
    SingletonTest() { MyService::initCalls = 0; }

    int RootsNamed(const std::string& name) {
        int count = 0;
        for (const auto& root : engine().scenes().roots()) {
            // A destroyed root may still be in the list and is left out. Objects below a parent
            // are not looked at, so a child of that name does not count.
            count += root->name() == name && !root->IsDestroyed() ? 1 : 0;
        }
        return count;
    }
};

TEST_F(SingletonTest, ASecondComponentIsDestroyedWithItsWholeObjectAtOnce) {
    GameObject& first = GameObject::Create("first");
    MyManager& registered = first.AddComponent<MyManager>();
    registered.label = 1;
    ASSERT_TRUE(MyManager::IsInstance()) << "its wake-up registered it";

    GameObject& second = GameObject::Create("second");
    Plain& sibling = second.AddComponent<Plain>();
    GameObject& child = GameObject::Create("child", &second.transform());
    // The refs must be taken before the duplicate is added, because its object, sibling and child
    // are gone by the time AddComponent returns. Each ref turns false once its target is
    // destroyed.
    ObjectRef<GameObject> secondRef(second);
    ObjectRef<Plain> siblingRef(sibling);
    ObjectRef<GameObject> childRef(child);
    // The returned reference names a component that is already destroyed; the test only asks it
    // for that state.
    MyManager& duplicate = second.AddComponent<MyManager>();

    // At once: no frame has run.
    EXPECT_TRUE(duplicate.IsDestroyed());
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(siblingRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(first.IsDestroyed());
    EXPECT_EQ(MyManager::instance(), &registered);
    EXPECT_EQ(MyManager::instance()->label, 1);

    // The end of the frame must not undo the result: removing the duplicate may not clear the
    // registration of the first.
    Step();
    EXPECT_EQ(MyManager::instance(), &registered);
    EXPECT_EQ(RootsNamed("second"), 0);
}

TEST_F(SingletonTest, ACopyOfTheRegisteredOneIsDestroyedToo) {
    MyManager* registered = MyManager::instance();
    ASSERT_NE(registered, nullptr);
    // The copy holds a second MyManager. As that wakes it finds the first one registered, so the
    // copy is destroyed before Instantiate returns.
    GameObject& copy = Object::Instantiate(registered->gameObject());
    EXPECT_TRUE(copy.IsDestroyed());
    EXPECT_EQ(MyManager::instance(), registered);
}

TEST_F(SingletonTest, AfterTheSceneIsReplacedTheNewScenesComponentIsReturned) {
    // The function given here builds the scene's objects when the scene is loaded, so the manager
    // is not made before LoadNow.
    engine().scenes().Register(0, "First", [] {
        GameObject::Create("manager of the first").AddComponent<MyManager>().label = 1;
    });
    engine().scenes().Register(1, "Second", [] {
        GameObject::Create("manager of the second").AddComponent<MyManager>().label = 2;
    });
    engine().scenes().LoadNow(0);
    MyManager* old = MyManager::instance();
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->label, 1);
    // After the load the test asks this ref, not the old pointer, whether the first manager is
    // gone.
    ObjectRef<MyManager> oldRef(old);

    engine().scenes().LoadNow(1);
    EXPECT_FALSE(oldRef);
    MyManager* now = MyManager::instance();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->label, 2);
    EXPECT_EQ(now->gameObject().name(), "manager of the second");
    // An object made by the lookup would carry the type's name, so a count of 0 shows that the
    // scene's own manager was used.
    EXPECT_EQ(RootsNamed("MyManager"), 0) << "found, not created";
}

TEST_F(SingletonTest, AfterALoadAtTheEndOfTheFrameTheNewOneIsReturned) {
    engine().scenes().Register(
        0, "First", [] { GameObject::Create("a").AddComponent<SelfWaking>().label = 1; });
    engine().scenes().Register(
        1, "Second", [] { GameObject::Create("b").AddComponent<SelfWaking>().label = 2; });
    engine().scenes().LoadNow(0);
    ASSERT_NE(SelfWaking::instance(), nullptr);
    EXPECT_EQ(SelfWaking::instance()->label, 1);

    // LoadScene only asks for the change; the scene is replaced during the step. This type does
    // not register as it wakes, so the next lookup has to notice that its first instance is gone
    // and search again.
    SceneManager::LoadScene(1);
    Step();
    ASSERT_NE(SelfWaking::instance(), nullptr);
    EXPECT_EQ(SelfWaking::instance()->label, 2);
}

TEST_F(SingletonTest, WithoutAComponentAnObjectNamedAfterTheTypeIsCreated) {
    // With no active component to find, the lookup below has no way but to create one.
    ASSERT_EQ(engine().components().FindActive<MyManager>(), nullptr);
    EXPECT_FALSE(MyManager::IsInstance()) << "IsInstance never creates";
    EXPECT_EQ(RootsNamed("MyManager"), 0);

    MyManager* created = MyManager::instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject().name(), "MyManager");
    EXPECT_TRUE(created->gameObject().activeInHierarchy());
    // Registration leaves the component's own id in the InstanceID field.
    EXPECT_EQ(created->InstanceID, created->GetInstanceID());
    EXPECT_TRUE(MyManager::IsInstance());

    EXPECT_EQ(MyManager::instance(), created);
    EXPECT_EQ(RootsNamed("MyManager"), 1);
}

TEST_F(SingletonTest, ATypeWithItsOwnWakeUpIsCreatedAndRegisteredToo) {
    SelfWaking* created = SelfWaking::instance();
    ASSERT_NE(created, nullptr);
    // The override ran but registers nothing, so the registration checked below is the work of the
    // lookup.
    EXPECT_TRUE(created->awoke);
    EXPECT_EQ(created->gameObject().name(), "SelfWaking");
    EXPECT_TRUE(SelfWaking::IsInstance());
    EXPECT_EQ(SelfWaking::instance(), created);
    EXPECT_EQ(RootsNamed("SelfWaking"), 1);
}

TEST_F(SingletonTest, ATypeWithItsOwnWakeUpIsFoundBySearchAndItsDuplicatesStay) {
    GameObject& first = GameObject::Create("first");
    SelfWaking& one = first.AddComponent<SelfWaking>();
    one.label = 1;
    GameObject& second = GameObject::Create("second");
    SelfWaking& two = second.AddComponent<SelfWaking>();
    two.label = 2;
    EXPECT_TRUE(one.awoke);
    EXPECT_TRUE(two.awoke);
    EXPECT_FALSE(SelfWaking::IsInstance()) << "its wake-up does not register";

    // Both are awake and unregistered here. The lookup registers the first and leaves the second
    // alone, as duplicates are removed only in the base wake-up, which this type does not run.
    EXPECT_EQ(SelfWaking::instance(), &one) << "the search takes the first woken";
    EXPECT_TRUE(SelfWaking::IsInstance());
    EXPECT_EQ(one.InstanceID, one.GetInstanceID());
    EXPECT_FALSE(second.IsDestroyed());
    EXPECT_FALSE(two.IsDestroyed());

    // Unlike the second, this one arrives when an instance is already registered, and it must stay
    // as well.
    GameObject& third = GameObject::Create("third");
    third.AddComponent<SelfWaking>();
    Step(2);
    EXPECT_FALSE(second.IsDestroyed());
    EXPECT_FALSE(third.IsDestroyed());
    EXPECT_EQ(SelfWaking::instance(), &one);
    // A root named after the type would mean that a lookup had created one instead of finding the
    // first.
    EXPECT_EQ(RootsNamed("SelfWaking"), 0);
}

TEST_F(SingletonTest, TheSearchSkipsInactiveComponents) {
    GameObject& off = GameObject::Create("off");
    off.AddComponent<SelfWaking>().label = 1;
    // This one woke first and would win the search if it were active, so the label 2 below shows
    // that it was passed over.
    off.SetActive(false);
    GameObject::Create("on").AddComponent<SelfWaking>().label = 2;
    ASSERT_NE(SelfWaking::instance(), nullptr);
    EXPECT_EQ(SelfWaking::instance()->label, 2);
}

TEST_F(SingletonTest, IsInstanceTurnsFalseWhenTheInstanceIsDestroyed) {
    MyManager* created = MyManager::instance();
    ASSERT_NE(created, nullptr);
    // Destroying the object clears the registration at once, without a step. The next lookup
    // starts over and makes a new one, again with a single root of that name.
    Object::DestroyImmediate(created->gameObject());
    EXPECT_FALSE(MyManager::IsInstance());
    EXPECT_EQ(RootsNamed("MyManager"), 0);

    MyManager* again = MyManager::instance();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsDestroyed());
    EXPECT_EQ(RootsNamed("MyManager"), 1);
}

TEST_F(SingletonTest, AnImmortalRootSurvivesASceneLoadAndItsOnInitRanOnce) {
    // Neither scene contains the service, so it is the lookup after the first load that creates
    // it.
    engine().scenes().Register(0, "StartUp", [] { GameObject::Create("logo"); });
    engine().scenes().Register(1, "Main", [] { GameObject::Create("lobby"); });
    engine().scenes().LoadNow(0);

    MyService* service = MyService::instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->gameObject().name(), "MyService");
    EXPECT_TRUE(service->gameObject().survivesSceneLoads());
    EXPECT_TRUE(MyService::CheckInstance());
    EXPECT_EQ(MyService::initCalls, 1);

    // Both ways of loading are tried, at once and at the end of the frame. The same pointer and a
    // count still at 1 show that the service was kept and not made again.
    engine().scenes().LoadNow(1);
    SceneManager::LoadScene(0);
    Step();
    EXPECT_FALSE(service->IsDestroyed());
    EXPECT_EQ(MyService::instance(), service);
    EXPECT_EQ(MyService::initCalls, 1);
    EXPECT_EQ(RootsNamed("MyService"), 1);
}

TEST_F(SingletonTest, AnImmortalPlacedInASceneRegistersAsItWakes) {
    engine().scenes().Register(0, "StartUp",
                               [] { GameObject::Create("bus").AddComponent<MyService>(); });
    engine().scenes().Register(1, "Main", [] { GameObject::Create("lobby"); });
    engine().scenes().LoadNow(0);
    // No lookup has been made yet, so the registration can only come from the wake-up.
    EXPECT_TRUE(MyService::CheckInstance()) << "CheckInstance never searches";
    EXPECT_EQ(MyService::initCalls, 1);

    engine().scenes().LoadNow(1);
    ASSERT_TRUE(MyService::CheckInstance());
    EXPECT_EQ(MyService::instance()->gameObject().name(), "bus");
    EXPECT_EQ(MyService::initCalls, 1);
}

TEST_F(SingletonTest, AnImmortalBelowAParentIsNotKeptOverALoad) {
    engine().scenes().Register(0, "StartUp", [] {
        GameObject& parent = GameObject::Create("parent");
        // Only a root can be kept over a load. The service sits below an ordinary parent here and
        // goes with it, which also clears the registration.
        GameObject::Create("bus", &parent.transform()).AddComponent<MyService>();
    });
    engine().scenes().Register(1, "Main", [] { GameObject::Create("lobby"); });
    engine().scenes().LoadNow(0);
    MyService* service = MyService::instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->gameObject().name(), "bus");
    ObjectRef<MyService> serviceRef(service);

    engine().scenes().LoadNow(1);
    EXPECT_FALSE(serviceRef);
    EXPECT_FALSE(MyService::CheckInstance());
}

TEST_F(SingletonTest, ASecondImmortalIsDestroyedAndDoesNotRunOnInit) {
    MyService* service = MyService::instance();
    ASSERT_NE(service, nullptr);
    GameObject& other = GameObject::Create("other");
    other.AddComponent<MyService>();
    EXPECT_TRUE(other.IsDestroyed());
    EXPECT_EQ(MyService::instance(), service);
    // The 1 comes from the first service. The duplicate is destroyed before its OnInit could raise
    // the count to 2.
    EXPECT_EQ(MyService::initCalls, 1);
}

TEST_F(SingletonTest, AfterShutdownASceneSingletonLookupIsEmptyAndLogged) {
    // Creates the manager first, so that shutdown has a registered instance to drop.
    ASSERT_NE(MyManager::instance(), nullptr);
    engine().Shutdown();
    std::vector<std::string> errors;
    // Counts errors only, which is why an observer is set by hand here. It writes into the local
    // vector, so the previous observer is put back right after the one lookup and before an
    // assertion can leave the test.
    Log::Observer previous = Log::SetObserver([&errors](Log::Level level, std::string_view text) {
        if (level == Log::Level::Error) {
            errors.emplace_back(text);
        }
    });
    MyManager* found = MyManager::instance();
    Log::SetObserver(std::move(previous));

    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(MyManager::IsInstance());
    // The failed lookup must log one error, no more, and the text must name the type that was
    // asked for.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(" Instance Init ERROR - "), std::string::npos);
    EXPECT_NE(errors[0].find("SceneSingleton Instance Init ERROR - MyManager"), std::string::npos);
    EXPECT_TRUE(engine().scenes().roots().empty()) << "nothing is created after quit";
}

TEST_F(SingletonTest, AfterShutdownAnUnusedTypeIsNotCreatedEither) {
    engine().Shutdown();
    LogCapture log;
    // This type was never looked up or added in this test, so the refusal depends on the engine
    // having shut down and not on an earlier instance.
    EXPECT_EQ(SelfWaking::instance(), nullptr);
    EXPECT_TRUE(log.Contains("SceneSingleton Instance Init ERROR - SelfWaking"));
    EXPECT_TRUE(engine().scenes().roots().empty());
}

TEST_F(SingletonTest, AfterShutdownAnImmortalLookupIsEmptyAndLogged) {
    ASSERT_NE(MyService::instance(), nullptr);
    engine().Shutdown();
    LogCapture log;
    EXPECT_EQ(MyService::instance(), nullptr);
    // Here the type did have a live instance, and neither call may return or report it after
    // shutdown.
    EXPECT_FALSE(MyService::CheckInstance());
    EXPECT_TRUE(log.Contains("Immortal Instance Init ERROR - MyService"));
    EXPECT_TRUE(engine().scenes().roots().empty());
}

// No fixture: two engines, one after the other, in one test.
TEST(SingletonRunTest, ANewEngineStartsTheTypeAfresh) {
    {
        // The inner scope ends the first engine before the second is built. Both types are used,
        // shut down and refused a lookup in it, so the second engine meets types that have already
        // seen a quit.
        Engine first;
        ASSERT_NE(MyManager::instance(), nullptr);
        ASSERT_NE(MyService::instance(), nullptr);
        first.Shutdown();
        LogCapture log;
        EXPECT_EQ(MyManager::instance(), nullptr);
        EXPECT_EQ(MyService::instance(), nullptr);
    }
    // There is no fixture to reset the count, and the first engine's service has already raised it
    // to 1.
    MyService::initCalls = 0;
    Engine second;
    // Nothing of the first engine's registration may show before the first lookup under the new
    // one.
    EXPECT_FALSE(MyManager::IsInstance());
    EXPECT_FALSE(MyService::CheckInstance());
    MyManager* manager = MyManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->IsDestroyed());
    EXPECT_EQ(manager->gameObject().name(), "MyManager");
    ASSERT_NE(MyService::instance(), nullptr);
    EXPECT_EQ(MyService::initCalls, 1);
}

TEST(SingletonPlainTest, OneInstanceEvenWhenFirstUsedFromSeveralThreadsAtOnce) {
    constexpr int kThreads = 8;
    // Holds the threads back until the eighth has arrived, so that they reach the first use close
    // together.
    std::latch start(kThreads);
    std::vector<Tables*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // Each thread writes a slot of its own in a vector that is not resized, so no lock is
            // needed.
            seen[static_cast<std::size_t>(i)] = &Tables::instance();
        });
    }
    // The slots are read only after the joins, which also make the threads' writes visible here.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(Tables::constructions.load(), 1);
    for (Tables* tables : seen) {
        EXPECT_EQ(tables, seen.front());
    }
    // A later use from the main thread must get the same object and must not construct another, so
    // the count stays at 1.
    EXPECT_EQ(&Tables::instance(), seen.front());
    EXPECT_EQ(Tables::instance().value, 42);
    EXPECT_EQ(Tables::constructions.load(), 1);
}

}  // namespace
}  // namespace gemfall::test
