#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace gemfall {

// A node of the scene graph: a name, a tag, a physics layer, a drawing layer,
// an activation flag, a Transform and an ordered list of components.
class GameObject final : public Object {
public:
    // A new active object under `parent`, or a root of the active scene.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Physics layer index (named layers come with the physics world).
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Drawing layer of renderers and interface elements.
    int drawLayer() const { return drawLayer_; }
    void SetDrawLayer(int layer) { drawLayer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself, with every ancestor active, and part of a scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Changes activeSelf; components below whose activeInHierarchy changes get
    // Awake/OnEnable or OnDisable, and lose their routines when deactivated.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Kept when the active scene is replaced (roots only).
    bool survivesSceneLoads() const { return survivesSceneLoads_; }

    // Adds a component; it wakes up at once when this object is active in the
    // hierarchy. Its Awake may destroy it (a duplicate singleton does): check
    // IsDestroyed() when that matters; the reference stays valid this frame.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* found = dynamic_cast<T*>(c.get()); found != nullptr && !c->IsDestroyed()) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* found = dynamic_cast<T*>(c.get()); found != nullptr && !c->IsDestroyed()) {
                out.push_back(found);
            }
        }
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (int i = 0; i < transform_.childCount(); ++i) {
            const GameObject& child = transform_.GetChild(i).gameObject();
            if (T* found = child.GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    int componentCount() const { return static_cast<int>(components_.size()); }
    Component& GetComponentAt(int index) const { return *components_[index]; }

private:
    friend class Object;
    friend class Transform;
    friend class SceneManager;
    friend class Engine;

    explicit GameObject(std::string name);

    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<Component> Detach(Component& component);
    // Recomputes activeInHierarchy after a change above or of this object and
    // runs the callbacks the change calls for, top-down.
    void RefreshActivation();
    // Copies this tree without its components' runtime state; not in a scene.
    std::unique_ptr<GameObject> CloneTree(class CloneMap& map) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int drawLayer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // Part of a scene (a root or below one); false while a copy is being built.
    bool inScene_ = false;
    bool survivesSceneLoads_ = false;
    // DestroyImmediate is under way for this tree.
    bool destroying_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace gemfall
