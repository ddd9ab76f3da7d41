#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gemfall {

class GameObject;

// Scenes by index, each assembled by a builder that content/ registers.
// Loading a scene destroys every root object not marked to survive loads, then
// builds the new scene; its objects wake up together once the builder is done,
// so an Awake sees the whole scene.
class SceneManager {
public:
    using Builder = std::function<void()>;

    void Register(int index, std::string name, Builder builder);

    // Replaces the active scene at the end of this frame.
    static void LoadScene(int index);
    // Keeps a root object (and its tree) when the active scene is replaced.
    static void DontDestroyOnLoad(GameObject& object);
    // Index of the scene loaded last; -1 before the first.
    static int activeSceneIndex();
    static const std::string& activeSceneName();

    // Engine side.
    void LoadNow(int index);
    void ApplyPendingLoad();
    // Every root, surviving ones included, in creation order.
    std::vector<std::unique_ptr<GameObject>>& roots() { return roots_; }
    void DestroyAll();
    // A builder is running: new roots wait to join the scene until it is done.
    bool isBuilding() const { return building_; }

private:
    struct Entry {
        std::string name;
        Builder builder;
    };

    std::map<int, Entry> scenes_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    int active_ = -1;
    int pending_ = -1;
    bool building_ = false;
    std::string activeName_;
};

}  // namespace gemfall
