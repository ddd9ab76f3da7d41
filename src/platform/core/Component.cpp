/*
 * Turns changes of a component's own flag and of its object's activity into hook calls. Activate
 * and Deactivate follow the object, SetEnabled follows the flag, and they share enableCalled_ so
 * that OnEnable and OnDisable alternate. Waking also enters the component in the engine's
 * registry, and routines are handed to the engine's scheduler.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace gemfall {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && owner_ != nullptr && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // Before waking, only the flag is stored; Activate reads it later.
    if (!awoken_ || IsDestroyed() || !owner_->activeInHierarchy()) {
        return;
    }
    if (enabled && !enableCalled_) {
        // Set before the hook, so that an OnEnable which disables its own component still gets its
        // OnDisable.
        enableCalled_ = true;
        OnEnable();
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

// An override that calls this base version leaves the walk too, and nothing enters it again: Add
// runs only at the first activation.
void Component::Update() {
    Engine::Current().components().LeaveUpdates(*this);
}

void Component::LateUpdate() {
    Engine::Current().components().LeaveLateUpdates(*this);
}

void Component::Activate() {
    if (!awoken_) {
        awoken_ = true;
        Engine::Current().components().Add(*this);
        Awake();
        // Awake may have destroyed the component or deactivated its object; OnEnable must not
        // follow then.
        if (IsDestroyed() || destroying_ || !owner_->activeInHierarchy()) {
            return;
        }
    } else if (updateIndex_ >= 0 || lateUpdateIndex_ >= 0) {
        Engine::Current().components().SetObjectActive(*this, true);
    }
    if (enabled_ && !enableCalled_) {
        enableCalled_ = true;
        OnEnable();
    }
}

void Component::Deactivate() {
    if (updateIndex_ >= 0 || lateUpdateIndex_ >= 0) {
        Engine::Current().components().SetObjectActive(*this, false);
    }
    if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
    // Outside the check above, since a disabled component on an active object can have routines
    // running.
    StopAllRoutines();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (IsDestroyed() || destroying_ || owner_ == nullptr || !owner_->activeInHierarchy()) {
        Log::Warning("A routine cannot start on an inactive object: ",
                     owner_ != nullptr ? owner_->name() : std::string("(none)"));
        return {};
    }
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (routineCount_ > 0) {
        Engine::Current().routines().StopAll(*this);
    }
}

}  // namespace gemfall
