#include "platform/core/ComponentRegistry.h"

#include <cstddef>

namespace gemfall {

namespace {

void Leave(std::vector<Component*>& list, int& index, int& holes) {
    if (index < 0) {
        return;
    }
    list[static_cast<std::size_t>(index)] = nullptr;
    index = -1;
    ++holes;
}

// Closes the holes of one list, keeping its order; `index` names the member
// holding each component's place in it.
void Close(std::vector<Component*>& list, int& holes, int Component::*index) {
    if (holes == 0) {
        return;
    }
    std::size_t kept = 0;
    for (Component* c : list) {
        if (c != nullptr) {
            c->*index = static_cast<int>(kept);
            list[kept++] = c;
        }
    }
    list.resize(kept);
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

// Each walk covers the components registered when it began: one woken during
// the walk waits for the next frame.
void ComponentRegistry::RunStarts() {
    const std::size_t count = starts_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = starts_[i];
        if (c != nullptr && c->isActiveAndEnabled()) {
            c->started_ = true;
            Leave(starts_, c->startIndex_, startHoles_);
            c->Start();
        }
    }
}

void ComponentRegistry::RunUpdates() {
    const std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updates_[i];
        if (c != nullptr && c->started_ && c->isActiveAndEnabled()) {
            c->Update();
        }
    }
}

void ComponentRegistry::RunLateUpdates() {
    const std::size_t count = lateUpdates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = lateUpdates_[i];
        if (c != nullptr && c->started_ && c->isActiveAndEnabled()) {
            c->LateUpdate();
        }
    }
}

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

void ComponentRegistry::Compact() {
    Close(list_, holes_, &Component::registryIndex_);
    Close(starts_, startHoles_, &Component::startIndex_);
    Close(updates_, updateHoles_, &Component::updateIndex_);
    Close(lateUpdates_, lateUpdateHoles_, &Component::lateUpdateIndex_);
}

}  // namespace gemfall
