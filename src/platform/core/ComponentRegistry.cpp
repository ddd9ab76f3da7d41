/*
 * Keeps woken components in four lists and runs the frame's hooks over them by index. Each
 * component stores its own place in each list, so leaving one is a single write of null, with no
 * search and no shifting. Compact later squeezes out the nulls and rewrites the stored places. The
 * activity flags of the two update lists must stay parallel to them through every change.
 */
#include "platform/core/ComponentRegistry.h"

#include <cstddef>

namespace gemfall {

namespace {

// The index becomes -1, so a second call does nothing and a hole is counted once. Remove relies on
// this for components that already left a list by starting or by having no update hook.
void Leave(std::vector<Component*>& list, int& index, int& holes) {
    if (index < 0) {
        return;
    }
    list[static_cast<std::size_t>(index)] = nullptr;
    index = -1;
    ++holes;
}

// Closes the holes of one list, keeping its order; `index` names the member
// holding each component's place in it. `flags`, when given, are kept beside
// the list.
void Close(std::vector<Component*>& list, int& holes, int Component::*index,
           std::vector<std::uint8_t>* flags = nullptr) {
    // A few holes cost the walks less than closing them every frame does:
    // a list is closed once a quarter of it is holes.
    if (holes == 0 || static_cast<std::size_t>(holes) * 4 < list.size()) {
        // With 16 entries, 3 holes are left alone (12 < 16) and 4 are closed (16 is not below 16).
        return;
    }
    std::size_t kept = 0;
    // `kept` never passes `i`, so entries move forward in place without overwriting one not yet
    // read.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (Component* c = list[i]) {
            c->*index = static_cast<int>(kept);
            if (flags != nullptr) {
                (*flags)[kept] = (*flags)[i];
            }
            list[kept++] = c;
        }
    }
    list.resize(kept);
    if (flags != nullptr) {
        flags->resize(kept);
    }
    holes = 0;
}

}  // namespace

void ComponentRegistry::Add(Component& component) {
    const auto join = [&component](std::vector<Component*>& list, int& index) {
        index = static_cast<int>(list.size());
        list.push_back(&component);
    };
    join(list_, component.registryIndex_);
    join(starts_, component.startIndex_);
    join(updates_, component.updateIndex_);
    join(lateUpdates_, component.lateUpdateIndex_);
    const std::uint8_t active = component.gameObject().activeInHierarchy() ? 1 : 0;
    // Pushed once for each entry joined above, which gives the flag the same position as its
    // component.
    updateActive_.push_back(active);
    lateUpdateActive_.push_back(active);
}

void ComponentRegistry::Remove(Component& component) {
    Leave(list_, component.registryIndex_, holes_);
    Leave(starts_, component.startIndex_, startHoles_);
    LeaveUpdates(component);
    LeaveLateUpdates(component);
}

void ComponentRegistry::LeaveUpdates(Component& component) {
    Leave(updates_, component.updateIndex_, updateHoles_);
}

void ComponentRegistry::LeaveLateUpdates(Component& component) {
    Leave(lateUpdates_, component.lateUpdateIndex_, lateUpdateHoles_);
}

void ComponentRegistry::SetObjectActive(Component& component, bool active) {
    if (component.updateIndex_ >= 0) {
        updateActive_[static_cast<std::size_t>(component.updateIndex_)] = active ? 1 : 0;
    }
    if (component.lateUpdateIndex_ >= 0) {
        lateUpdateActive_[static_cast<std::size_t>(component.lateUpdateIndex_)] = active ? 1 : 0;
    }
}

// Each walk covers the components registered when it began: one woken during
// the walk waits for the next frame.
void ComponentRegistry::RunStarts() {
    // Hooks may wake components and so grow the vector, which can move its storage: the walk uses
    // an index and a fixed count, not iterators.
    const std::size_t count = starts_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = starts_[i];
        // A component that is disabled or inactive keeps its place and is tried again next frame.
        if (c != nullptr && c->isActiveAndEnabled()) {
            c->started_ = true;
            // The place is given up before the hook runs, so Start is not called a second time.
            Leave(starts_, c->startIndex_, startHoles_);
            c->Start();
        }
    }
}

void ComponentRegistry::RunUpdates() {
    const std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read before the component itself, so an inactive one costs no access to its memory.
        if (updateActive_[i] == 0) {
            continue;
        }
        Component* c = updates_[i];
        // The flag list knows only the object's activity; the component's own enabled flag and
        // whether it has started are checked here.
        if (c != nullptr && c->started_ && c->isActiveAndEnabled()) {
            c->Update();
        }
    }
}

void ComponentRegistry::RunLateUpdates() {
    // A component woken during this frame's Updates is already in this count, but started_ is
    // still false, so it is passed over.
    const std::size_t count = lateUpdates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (lateUpdateActive_[i] == 0) {
            continue;
        }
        Component* c = lateUpdates_[i];
        if (c != nullptr && c->started_ && c->isActiveAndEnabled()) {
            c->LateUpdate();
        }
    }
}

// Components that are disabled or on inactive objects are not told.
void ComponentRegistry::BroadcastPause(bool paused) {
    const std::size_t count = list_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list_[i];
        if (c != nullptr && c->isActiveAndEnabled()) {
            c->OnApplicationPause(paused);
        }
    }
}

void ComponentRegistry::BroadcastQuit() {
    const std::size_t count = list_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list_[i];
        if (c != nullptr && c->isActiveAndEnabled()) {
            c->OnApplicationQuit();
        }
    }
}

// Places change here, so no index may be held across this call. Each list is judged by its own
// holes: when all 10 entries of starts_ have started, it shrinks to empty while the others may
// stay as they are.
void ComponentRegistry::Compact() {
    Close(list_, holes_, &Component::registryIndex_);
    Close(starts_, startHoles_, &Component::startIndex_);
    Close(updates_, updateHoles_, &Component::updateIndex_, &updateActive_);
    Close(lateUpdates_, lateUpdateHoles_, &Component::lateUpdateIndex_, &lateUpdateActive_);
}

}  // namespace gemfall
