#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace gemfall {

class GameObject;

// Position, rotation and scale of a game object, and its place in the
// hierarchy. World axes: y up, +z forward, +x right; a yaw of 0 looks along +z
// and grows towards +x. Children are owned here, in sibling order, which is
// also their drawing order.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Invalidate();
    }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        Invalidate();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Invalidate();
    }

    // Euler angles in degrees (z, then x, then y about the parent's axes),
    // read back in [0, 360).
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    // From now on every change of this node's world pose (its own, or its
    // parents') is counted in WatchedChanges: a cache of where watched nodes
    // stand is still right as long as the count has not moved.
    void Watch() { watched_ = true; }
    static std::uint64_t WatchedChanges() { return watchedChanges_; }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    // World scale, ignoring any skew a rotated parent may add.
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    Transform* parent() const { return parent_; }
    // Moves this object under `newParent` (a root of the active scene when
    // null), as the last sibling. Keeps the world pose when asked; refuses to
    // make an object its own ancestor.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(children_.size()); }
    // Room for this many children, so that objects parented here later (a
    // pooled effect following its holder) cost no allocation.
    void ReserveChildren(int count) {
        children_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    }
    Transform& GetChild(int index) const;
    // First direct child with that name, or null.
    Transform* Find(std::string_view name) const;
    // The node at a path of child names ("Body/ArmL"; "" is this node), or null
    // when a name on the way is missing.
    Transform* FindPath(std::string_view path);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class Object;
    friend class SceneManager;

    // The list that owns this object: the parent's children or the scene roots.
    std::vector<std::unique_ptr<GameObject>>& OwnerList() const;
    // The world pose of this node and of everything below it must be worked
    // out again. A stale node's children are stale too, so the walk stops at
    // the first one already marked.
    void Invalidate();
    // Works the world pose out from the parent's when it is stale.
    void UpdateWorld() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // The world pose, kept between changes: reading it is what the frame does
    // most (bodies, brains, drawing), and walking the parent chain every time
    // grows with the crowd.
    mutable glm::mat4 worldMatrix_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable bool worldStale_ = true;
    bool watched_ = false;
    static inline std::uint64_t watchedChanges_ = 0;
};

}  // namespace gemfall
