#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace gemfall {

// Every component that has woken up, in wake-up order: the order of the
// frame's Start, Update and LateUpdate walks and of searches by type. A
// destroyed component leaves a hole that is closed at the end of the frame, so
// the walks never see the list move under them.
class ComponentRegistry {
public:
    void Add(Component& component);
    void Remove(Component& component);

    // A component without Update or LateUpdate (the base hook ran) leaves
    // that walk.
    void LeaveUpdates(Component& component);
    void LeaveLateUpdates(Component& component);
    // The object of `component` became active in the hierarchy, or went
    // inactive: the Update and LateUpdate walks pass over the components of
    // inactive objects (a crowd's pooled parts) without reaching into them.
    void SetObjectActive(Component& component, bool active);

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    // Closes the holes of a list once they are a quarter of it; never during
    // a walk.
    void Compact();

    // First component of type T that is active in the hierarchy, or null.
    template <class T>
    T* FindActive() const {
        for (Component* c : list_) {
            if (c == nullptr || c->IsDestroyed() || !c->gameObject().activeInHierarchy()) {
                continue;
            }
            if (auto* found = dynamic_cast<T*>(c)) {
                return found;
            }
        }
        return nullptr;
    }

    // Every component of type T that is active in the hierarchy, appended to
    // `out` in the order they woke up.
    template <class T>
    void FindAllActive(std::vector<T*>& out) const {
        for (Component* c : list_) {
            if (c == nullptr || c->IsDestroyed() || !c->gameObject().activeInHierarchy()) {
                continue;
            }
            if (auto* found = dynamic_cast<T*>(c)) {
                out.push_back(found);
            }
        }
    }

    int size() const { return static_cast<int>(list_.size()) - holes_; }

private:
    // Every woken component (broadcasts, searches), those of them still to
    // start, and those that have an Update or a LateUpdate: a crowd's many
    // components without one (renderers, colliders, pooled parts) are not
    // walked every frame.
    std::vector<Component*> list_;
    // Woken and not yet started, in wake-up order.
    std::vector<Component*> starts_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    // Whether the object of the component at the same place of updates_ and
    // lateUpdates_ is active in the hierarchy.
    std::vector<std::uint8_t> updateActive_;
    std::vector<std::uint8_t> lateUpdateActive_;
    int holes_ = 0;
    int startHoles_ = 0;
    int updateHoles_ = 0;
    int lateUpdateHoles_ = 0;
};

}  // namespace gemfall
