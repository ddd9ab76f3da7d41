#include "platform/core/Object.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/CloneMap.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace gemfall {

Object::Object() : instanceID_(nextInstanceID++) {
    TakeSlot();
}

Object::Object(const Object& /*other*/) : Object() {}

Object::~Object() {
    if (!destroyed_) {
        ReleaseSlot();
    }
}

void Object::TakeSlot() {
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& s = slots[slot];
    ++s.generation;
    s.object = this;
    handle_ = {slot, s.generation};
}

void Object::ReleaseSlot() {
    Slot& s = slots[handle_.slot];
    ++s.generation;
    s.object = nullptr;
    freeSlots.push_back(handle_.slot);
}

void Object::MarkDestroyed() {
    if (!destroyed_) {
        destroyed_ = true;
        ReleaseSlot();
    }
}

GameObject& Object::Instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    std::unique_ptr<GameObject> copy = original.CloneTree(map);
    GameObject& placed = *copy;
    // Every component sees the finished copy before anything wakes up.
    std::vector<Component*> components;
    std::vector<GameObject*> pending{&placed};
    while (!pending.empty()) {
        GameObject* node = pending.back();
        pending.pop_back();
        for (const auto& c : node->components_) {
            components.push_back(c.get());
        }
        for (const auto& child : node->transform_.children_) {
            pending.push_back(child.get());
        }
    }
    for (Component* c : components) {
        c->OnCloned(map);
    }
    if (parent != nullptr && parent->gameObject().IsDestroyed()) {
        Log::Warning("Instantiate under a destroyed parent: ", original.name(),
                     " is made a root instead");
        parent = nullptr;
    }
    if (parent != nullptr) {
        placed.transform_.parent_ = parent;
        // The copy's components may have read its pose as a root.
        placed.transform_.Invalidate();
        parent->children_.push_back(std::move(copy));
    } else {
        SceneManager& scenes = Engine::Current().scenes();
        placed.inScene_ = !scenes.isBuilding();
        scenes.roots().push_back(std::move(copy));
    }
    placed.RefreshActivation();
    return placed;
}

void Object::Destroy(GameObject& object) {
    if (!object.IsDestroyed()) {
        Engine::Current().QueueDestroy(object);
    }
}

void Object::Destroy(Component& component) {
    if (!component.IsDestroyed()) {
        Engine::Current().QueueDestroy(component);
    }
}

// OnDestroy and retirement of a whole tree, top-down; the objects stay where
// they are until their owner is buried.
void Object::RetireTree(GameObject& object) {
    object.destroying_ = true;
    for (int i = 0; i < object.componentCount(); ++i) {
        Component& c = object.GetComponentAt(i);
        if (!c.IsDestroyed()) {
            Object::DestroyImmediate(c);
        }
    }
    for (int i = 0; i < object.transform().childCount(); ++i) {
        RetireTree(object.transform().GetChild(i).gameObject());
    }
}

// Walked without a list of its own: destroying in play allocates nothing.
void Object::MarkTreeDestroyed(GameObject& object) {
    object.MarkDestroyed();
    for (const auto& child : object.transform_.children_) {
        MarkTreeDestroyed(*child);
    }
}

void Object::DestroyImmediate(GameObject& object) {
    if (object.IsDestroyed() || object.destroying_) {
        return;
    }
    Engine& engine = Engine::Current();
    // OnDisable down the tree first, with the tree still whole.
    object.destroying_ = true;
    object.RefreshActivation();
    RetireTree(object);

    std::vector<std::unique_ptr<GameObject>>& owners = object.transform_.OwnerList();
    const auto found = std::find_if(owners.begin(), owners.end(),
                                    [&](const auto& owned) { return owned.get() == &object; });
    std::unique_ptr<GameObject> owned;
    if (found != owners.end()) {
        owned = std::move(*found);
        owners.erase(found);
    }
    // The tree's objects are retired after their components, so OnDestroy
    // handlers could still reach them through handles.
    MarkTreeDestroyed(object);
    if (owned) {
        engine.Bury(std::move(owned));
    }
}

void Object::DestroyImmediate(Component& component) {
    if (component.IsDestroyed() || component.destroying_) {
        return;
    }
    component.destroying_ = true;
    if (component.enableCalled_) {
        component.enableCalled_ = false;
        component.OnDisable();
    }
    component.StopAllRoutines();
    if (component.awoken_) {
        component.OnDestroy();
    }
    Engine& engine = Engine::Current();
    engine.components().Remove(component);
    component.MarkDestroyed();
    GameObject& owner = *component.owner_;
    // Within a destroyed tree the component stays with its object, which is
    // buried whole.
    if (!owner.destroying_) {
        engine.Bury(owner.Detach(component));
    }
}

}  // namespace gemfall
