/*
 * Checks loading scenes and searching for active components. The fixture registers two scenes,
 * each as an index, a name and a function that builds its objects; LoadNow applies one inside the
 * call, while LoadScene waits for the end of the frame. The tests then look at the root objects,
 * at handles to old ones and at the log.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TestComponents.h"
#include "platform/core/SceneManager.h"

namespace gemfall::test {
namespace {

// On Awake, looks for the scene's other object by name.
class Looker : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Looker>(*this); }
    bool sawPartner = false;

protected:
    // Sees only the roots that exist at the moment of waking, and keeps the result, so the test
    // can ask for it later.
    void Awake() override {
        for (const auto& root : Engine::Current().scenes().roots()) {
            sawPartner = sawPartner || root->name() == "partner";
        }
    }
};

class SceneTest : public EngineTest {
protected:
    SceneTest() {
        engine().scenes().Register(0, "First", [] {
            // This object is made before its partner. If it woke while being added, as it would
            // outside a scene load, the partner would not be there to find.
            GameObject::Create("first").AddComponent<Looker>();
            GameObject::Create("partner");
        });
        engine().scenes().Register(1, "Second", [] { GameObject::Create("second"); });
    }

    std::vector<std::string> RootNames() {
        std::vector<std::string> names;
        for (const auto& root : engine().scenes().roots()) {
            names.push_back(root->name());
        }
        return names;
    }
};

TEST_F(SceneTest, LoadingReplacesAllButSurvivingRootsAtTheEndOfTheFrame) {
    engine().scenes().LoadNow(0);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    EXPECT_EQ(SceneManager::activeSceneName(), "First");
    GameObject& keeper = GameObject::Create("keeper");
    SceneManager::DontDestroyOnLoad(keeper);
    // The first root is the one made first by the scene. The handle can report its removal after
    // the object itself is gone.
    ObjectRef<GameObject> first(engine().scenes().roots().front().get());

    SceneManager::LoadScene(1);
    EXPECT_TRUE(first) << "the load waits for the end of the frame";
    Step();
    EXPECT_FALSE(first);
    // The survivor stands ahead of the new scene's roots, and nothing of the old scene is left.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"keeper", "second"}));
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

TEST_F(SceneTest, ObjectsOfASceneWakeOnceTheWholeSceneIsBuilt) {
    engine().scenes().LoadNow(0);
    auto* looker = engine().components().FindActive<Looker>();
    ASSERT_NE(looker, nullptr);
    EXPECT_TRUE(looker->sawPartner);
}

TEST_F(SceneTest, SearchFindsOnlyActiveComponents) {
    GameObject& off = GameObject::Create("off");
    off.AddComponent<Plain>().value = 1;
    // The component has already been active when its object is switched off, so the search has to
    // lose it again and not merely fail to gain it.
    off.SetActive(false);
    EXPECT_EQ(engine().components().FindActive<Plain>(), nullptr);
    GameObject::Create("on").AddComponent<Plain>().value = 2;
    ASSERT_NE(engine().components().FindActive<Plain>(), nullptr);
    EXPECT_EQ(engine().components().FindActive<Plain>()->value, 2);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndNothingChanges) {
    // Loads a valid scene first, so there is something that a failed load could wrongly remove.
    engine().scenes().LoadNow(1);
    LogCapture log;
    SceneManager::LoadScene(7);
    // A requested load is applied only at the end of the frame, so the roots can be judged only
    // after this step.
    Step();
    EXPECT_TRUE(log.Contains("No scene with index 7"));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"second"}));
}

}  // namespace
}  // namespace gemfall::test
