/*
 * Swaps whole scenes: a request only records an index, and ApplyPendingLoad later hands it to
 * LoadNow, which destroys the roots not marked to survive, runs the registered builder and then
 * activates what it made. Loops that destroy or activate objects walk a separate list of
 * references, since that work can change the root list under them.
 */
#include "platform/core/SceneManager.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Stopwatch.h"

namespace gemfall {

void SceneManager::Register(int index, std::string name, Builder builder) {
    // Registering an index again replaces its name and builder.
    scenes_[index] = Entry{std::move(name), std::move(builder)};
}

void SceneManager::LoadScene(int index) {
    // The last request wins: asking for 2 and then 3 before the load is applied loads only 3.
    Engine::Current().scenes().pending_ = index;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects: ", object.name());
        return;
    }
    object.survivesSceneLoads_ = true;
}

int SceneManager::activeSceneIndex() {
    return Engine::Current().scenes().active_;
}

const std::string& SceneManager::activeSceneName() {
    return Engine::Current().scenes().activeName_;
}

void SceneManager::ApplyPendingLoad() {
    if (pending_ < 0) {
        return;
    }
    // Cleared before loading, so a LoadScene called during the load stays pending for the next
    // call.
    const int index = std::exchange(pending_, -1);
    LoadNow(index);
}

void SceneManager::LoadNow(int index) {
    const auto found = scenes_.find(index);
    // An unknown index leaves the active scene untouched, as nothing has been destroyed yet.
    if (found == scenes_.end()) {
        Log::Error("No scene with index ", index);
        return;
    }
    // Collect first: destroying a root takes it out of the list being read.
    std::vector<ObjectRef<GameObject>> doomed;
    for (const auto& root : roots_) {
        if (!root->survivesSceneLoads_ && !root->IsDestroyed()) {
            doomed.emplace_back(root.get());
        }
    }
    for (const auto& ref : doomed) {
        if (GameObject* root = ref.Get()) {
            Object::DestroyImmediate(*root);
        }
    }

    // Set before the builder runs, so code it calls already sees the new scene's index and name.
    active_ = index;
    activeName_ = found->second.name;
    Log::Info("Loading scene ", index, " (", activeName_, ")");

    // Roots made by the builder stay out of the scene until it is complete.
    const std::size_t firstNew = roots_.size();
    const Stopwatch build;
    building_ = true;
    found->second.builder();
    building_ = false;
    Log::Info("Scene ", index, " built in ", build.Milliseconds(), " ms");
    std::vector<ObjectRef<GameObject>> built;
    // With two roots left in the list, firstNew is 2 and the builder's own roots start there.
    for (std::size_t i = firstNew; i < roots_.size(); ++i) {
        built.emplace_back(roots_[i].get());
    }
    for (const auto& ref : built) {
        if (GameObject* root = ref.Get()) {
            root->inScene_ = true;
            root->RefreshActivation();
        }
    }
}

void SceneManager::DestroyAll() {
    // An OnDestroy may still make objects; a few passes catch those.
    for (int pass = 0; pass < 4 && !roots_.empty(); ++pass) {
        std::vector<ObjectRef<GameObject>> doomed;
        for (const auto& root : roots_) {
            doomed.emplace_back(root.get());
        }
        for (const auto& ref : doomed) {
            if (GameObject* root = ref.Get()) {
                Object::DestroyImmediate(*root);
            }
        }
    }
    if (!roots_.empty()) {
        Log::Error("Objects kept being created while the scene was torn down");
    }
}

}  // namespace gemfall
