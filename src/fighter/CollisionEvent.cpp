/*
 * Passes trigger contacts on to a receiver that is known by its ICollider side. SetBase casts it
 * across to Object so that a weak reference can hold it, and GetBase casts it back for every
 * contact, giving null when none is held.
 */
#include "fighter/CollisionEvent.h"

#include "fighter/ICollider.h"
#include "platform/core/CloneMap.h"
#include "platform/core/Log.h"

namespace gemfall {

void CollisionEvent::SetBase(ICollider* base) {
    if (base == nullptr) {
        colliderBase = {};
        return;
    }
    auto* object = dynamic_cast<Object*>(base);
    if (object == nullptr) {
        Log::Warning("A contact relay was given a receiver that is no scene object");
        colliderBase = {};
        return;
    }
    colliderBase = ObjectRef<Object>(object);
}

ICollider* CollisionEvent::GetBase() const {
    return dynamic_cast<ICollider*>(colliderBase.Get());
}

void CollisionEvent::OnTriggerEnter(Collider& other) {
    if (ICollider* base = GetBase()) {
        base->OnCollisionEvent(other);
    }
}

void CollisionEvent::OnCloned(const CloneMap& map) {
    colliderBase = map.Remap(colliderBase);
}

}  // namespace gemfall
