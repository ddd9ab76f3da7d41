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
    component.registryIndex_ = static_cast<int>(list_.size());
    list_.push_back(&component);
    if (!component.noUpdate_) {
        component.updateIndex_ = static_cast<int>(updates_.size());
        updates_.push_back(&component);
    }
    if (!component.noLateUpdate_) {
        component.lateUpdateIndex_ = static_cast<int>(lateUpdates_.size());
        lateUpdates_.push_back(&component);
    }
}

void ComponentRegistry::Remove(Component& component) {
    Leave(list_, component.registryIndex_, holes_);
    Leave(updates_, component.updateIndex_, updateHoles_);
    Leave(lateUpdates_, component.lateUpdateIndex_, lateUpdateHoles_);
}

// Each walk covers the components registered when it began: one woken during
// the walk waits for the next frame.
void ComponentRegistry::RunStarts() {
    const std::size_t count = list_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list_[i];
        if (c != nullptr && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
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
            if (c->noUpdate_) {
                Leave(updates_, c->updateIndex_, updateHoles_);
            }
        }
    }
}

void ComponentRegistry::RunLateUpdates() {
    const std::size_t count = lateUpdates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = lateUpdates_[i];
        if (c != nullptr && c->started_ && c->isActiveAndEnabled()) {
            c->LateUpdate();
            if (c->noLateUpdate_) {
                Leave(lateUpdates_, c->lateUpdateIndex_, lateUpdateHoles_);
            }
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
    Close(updates_, updateHoles_, &Component::updateIndex_);
    Close(lateUpdates_, lateUpdateHoles_, &Component::lateUpdateIndex_);
}

}  // namespace gemfall
