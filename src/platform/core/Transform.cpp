/*
 * Keeps each object's local pose and works out its world pose on demand. Setters write local
 * values and mark the subtree stale; the world getters then rebuild matrix, rotation and scale
 * through the parent chain and cache them. World setters convert into the parent's space and end
 * in the same local fields. The hierarchy is a set of owning lists, one per parent and one for the
 * scene roots, so reparenting and reordering move the owning pointer.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace gemfall {

namespace {

// fmod keeps the sign, so -450 becomes -90 and then 270.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod of a tiny negative number can round up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Rotation of z degrees about z, then x about x, then y about y.
glm::quat FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // The rightmost factor acts first. ToEuler depends on this order.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// In the matrix of y * x * z, element (1, 2) is -sin x. asin gives x within 90 degrees of 0, so
// other angles may come back for the same rotation: (100, 0, 0) reads as (80, 180, 180).
glm::vec3 ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: element (row r, column c) is m[c][r].
    const auto at = [&](int r, int c) { return m[c][r]; };
    // Rounding can push the sine just past 1, where asin gives NaN.
    const float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Past about 89.2 degrees cos x is close to 0, and both atan2 calls would work on little but
    // rounding noise.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: only y - z (or y + z) is defined; put it
        // all in y.
        z = 0.0f;
        // With x = 90, y = 50 and z = 20 read back as y = 30 and z = 0; with x = -90 they give y =
        // 70.
        y = sinX > 0.0f ? std::atan2(at(0, 1), at(0, 0)) : std::atan2(-at(0, 1), at(0, 0));
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

}  // namespace

glm::vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = FromEuler(degrees);
    Invalidate();
}
glm::vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEuler(degrees));
}

void Transform::Invalidate() {
    // Counted before the walk stops: a node with a parent that stays stale
    // was counted when it went stale, and a root is read without updating.
    if (watched_) {
        ++watchedChanges_;
    }
    // Repeated changes between two reads walk the subtree once; later calls stop here.
    if (worldStale_) {
        return;
    }
    worldStale_ = true;
    for (const auto& child : children_) {
        child->transform_.Invalidate();
    }
}

void Transform::UpdateWorld() const {
    if (!worldStale_) {
        return;
    }
    // Scale acts first, then rotation, then translation.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                            glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_ != nullptr) {
        // The parent is refreshed first, which keeps the rule Invalidate relies on: a fresh node
        // has no stale ancestor.
        parent_->UpdateWorld();
        worldMatrix_ = parent_->worldMatrix_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        worldMatrix_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldStale_ = false;
}

glm::vec3 Transform::position() const {
    // A root needs no matrix for this, so the read leaves worldStale_ as it was.
    if (parent_ == nullptr) {
        return localPosition_;
    }
    UpdateWorld();
    return glm::vec3(worldMatrix_[3]);
}

void Transform::SetPosition(const glm::vec3& world) {
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as 2.
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    Invalidate();
}

glm::quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    // Solves parent * local = world for the local rotation; normalizing keeps rounding errors from
    // growing over repeated sets.
    localRotation_ =
        glm::normalize(parent_ != nullptr ? glm::inverse(parent_->rotation()) * world : world);
    Invalidate();
}

glm::vec3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

glm::mat4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return worldMatrix_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

std::vector<std::unique_ptr<GameObject>>& Transform::OwnerList() const {
    return parent_ != nullptr ? parent_->children_ : Engine::Current().scenes().roots();
}

// Whatever can refuse the move is checked before either list changes. Activation is refreshed
// last, when the new parent and list are in place.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Asking for the current parent changes nothing, not even the sibling order.
    if (newParent == parent_ || owner_->IsDestroyed()) {
        return;
    }
    // A cycle would make the subtree own itself, and walks up parent_ would not end.
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Error("Cannot put ", owner_->name(), " under ", newParent->gameObject().name(),
                   ": that is itself or below it");
        return;
    }
    if (newParent != nullptr && newParent->gameObject().IsDestroyed()) {
        Log::Error("Cannot put ", owner_->name(), " under a destroyed object");
        return;
    }
    // Read while the old parent still applies, as these getters follow parent_.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    // Fetched before parent_ changes, because OwnerList follows it too.
    std::vector<std::unique_ptr<GameObject>>& from = OwnerList();
    const auto found = std::find_if(from.begin(), from.end(),
                                    [&](const auto& owned) { return owned.get() == owner_; });
    if (found == from.end()) {
        Log::Error("Cannot move ", owner_->name(), ": it is not in the scene");
        return;
    }
    // Erasing the slot with the pointer still in it would destroy the object, so `moving` owns it
    // in between.
    std::unique_ptr<GameObject> moving = std::move(*found);
    from.erase(found);

    parent_ = newParent;
    // The same local values now mean another world pose, so the cache is stale even when
    // worldPositionStays is false.
    Invalidate();
    if (newParent != nullptr) {
        newParent->children_.push_back(std::move(moving));
    } else {
        SceneManager& scenes = Engine::Current().scenes();
        owner_->inScene_ = !scenes.isBuilding();
        scenes.roots().push_back(std::move(moving));
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = newParent != nullptr ? newParent->lossyScale() : glm::vec3(1);
        // World scale 6 under a parent of 3 gives 2. On an axis where the parent is 0 no local
        // value would do, so the world value is kept rather than divided by zero.
        localScale_ =
            glm::vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                      parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                      parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z);
        Invalidate();
    }
    owner_->RefreshActivation();
}

Transform& Transform::GetChild(int index) const {
    // at() throws on a bad index; a negative one becomes a huge size_t and fails the same way.
    return children_.at(static_cast<std::size_t>(index))->transform_;
}

Transform* Transform::Find(std::string_view name) const {
    for (const auto& child : children_) {
        // A destroyed child can still be in the list; skipping it lets a later one of the same
        // name be found.
        if (child->name() == name && !child->IsDestroyed()) {
            return &child->transform_;
        }
    }
    return nullptr;
}

Transform* Transform::FindPath(std::string_view path) {
    Transform* node = this;
    // Each turn takes one name off the path. A trailing slash changes nothing, but a leading or
    // doubled one looks for a child with an empty name.
    while (node != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        node = node->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

int Transform::GetSiblingIndex() const {
    const auto& list = OwnerList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == owner_) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = OwnerList();
    const int current = GetSiblingIndex();
    if (current < 0) {
        return;
    }
    // The list holds this object, so the upper bound is at least 0. SetAsLastSibling counts on the
    // clamp for its huge index.
    const int target = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (target == current) {
        return;
    }
    std::unique_ptr<GameObject> moving = std::move(list[static_cast<std::size_t>(current)]);
    list.erase(list.begin() + current);
    // `target` is the place after removal: in A B C D, moving A to 2 gives B C A D.
    list.insert(list.begin() + target, std::move(moving));
}

// A node counts as its own child, which is how SetParent refuses to put an object under itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace gemfall
