#include "platform/core/ComponentRegistry.h"

#include <cstddef>

namespace gemfall {

void ComponentRegistry::Add(Component& component) {
    component.registryIndex_ = static_cast<int>(list_.size());
    list_.push_back(&component);
}

void ComponentRegistry::Remove(Component& component) {
    if (component.registryIndex_ < 0) {
        return;
    }
    list_[static_cast<std::size_t>(component.registryIndex_)] = nullptr;
    component.registryIndex_ = -1;
    ++holes_;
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
    const std::size_t count = list_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list_[i];
        if (c != nullptr && c->started_ && c->isActiveAndEnabled()) {
            c->Update();
        }
    }
}

void ComponentRegistry::RunLateUpdates() {
    const std::size_t count = list_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list_[i];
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
    if (holes_ == 0) {
        return;
    }
    std::size_t kept = 0;
    for (Component* c : list_) {
        if (c != nullptr) {
            c->registryIndex_ = static_cast<int>(kept);
            list_[kept++] = c;
        }
    }
    list_.resize(kept);
    holes_ = 0;
}

}  // namespace gemfall
