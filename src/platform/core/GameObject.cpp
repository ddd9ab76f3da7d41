/*
 * Builds scene-graph nodes, keeps each node's cached activity in step with its ancestors, and
 * copies whole trees. Ownership runs downwards: the scene manager's list holds a root, the parent
 * transform's children_ holds a child, and components_ holds the components. Activity changes go
 * through RefreshActivation, which notifies components and then descends to the children.
 * CloneTree bypasses it, so a copy stays inactive until its caller links it into a scene and
 * refreshes it.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/CloneMap.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace gemfall {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

// Linking comes before activation, because RefreshActivation reads the parent or inScene_. A null
// or destroyed parent makes the object a root.
GameObject& GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> created(new GameObject(std::move(name)));
    GameObject& object = *created;
    if (parent != nullptr && !parent->gameObject().IsDestroyed()) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(std::move(created));
    } else {
        SceneManager& scenes = Engine::Current().scenes();
        // While a scene is being built the root stays outside it, so the refresh below finds it
        // inactive and wakes nothing.
        object.inScene_ = !scenes.isBuilding();
        scenes.roots().push_back(std::move(created));
    }
    object.RefreshActivation();
    return object;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || IsDestroyed()) {
        return;
    }
    activeSelf_ = active;
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    const Transform* parent = transform_.parent_;
    const bool now = activeSelf_ && !destroying_ &&
                     (parent != nullptr ? parent->gameObject().activeInHierarchy_ : inScene_);
    // An unchanged result ends the walk here: a child switched off itself stays false when its
    // parent turns on, and its subtree is not visited.
    if (now == activeInHierarchy_) {
        return;
    }
    // Stored before the callbacks, so that a nested call compares against the new state and
    // children read the right parent value.
    activeInHierarchy_ = now;
    // A callback below may flip this object again; the nested call then did the
    // rest of the work, and this one stops.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
        Component& c = *components_[i];
        if (c.IsDestroyed()) {
            continue;
        }
        if (now) {
            c.Activate();
        } else {
            c.Deactivate();
        }
    }
    for (std::size_t i = 0; i < transform_.children_.size() && activeInHierarchy_ == now; ++i) {
        transform_.children_[i]->RefreshActivation();
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    // The owner must be set before Activate, whose callbacks may ask for it.
    added.owner_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        added.Activate();
    }
}

std::unique_ptr<Component> GameObject::Detach(Component& component) {
    const auto found = std::find_if(components_.begin(), components_.end(),
                                    [&](const auto& c) { return c.get() == &component; });
    if (found == components_.end()) {
        return nullptr;
    }
    // Ownership moves out first; erasing a filled entry would delete the component.
    std::unique_ptr<Component> detached = std::move(*found);
    components_.erase(found);
    return detached;
}

std::unique_ptr<GameObject> GameObject::CloneTree(CloneMap& map) const {
    std::unique_ptr<GameObject> copy(new GameObject(name_));
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    copy->drawLayer_ = drawLayer_;
    copy->activeSelf_ = activeSelf_;
    copy->transform_.localPosition_ = transform_.localPosition_;
    copy->transform_.localRotation_ = transform_.localRotation_;
    copy->transform_.localScale_ = transform_.localScale_;
    // The same map is passed down the recursion, so at the end it pairs every copied object and
    // component with its original.
    map.Add(*this, *copy);
    for (const auto& c : components_) {
        if (c->IsDestroyed()) {
            continue;
        }
        std::unique_ptr<Component> clone = c->Clone();
        map.Add(*c, *clone);
        clone->owner_ = copy.get();
        copy->components_.push_back(std::move(clone));
    }
    for (const auto& child : transform_.children_) {
        if (child->IsDestroyed()) {
            continue;
        }
        std::unique_ptr<GameObject> childCopy = child->CloneTree(map);
        childCopy->transform_.parent_ = &copy->transform_;
        copy->transform_.children_.push_back(std::move(childCopy));
    }
    return copy;
}

}  // namespace gemfall
