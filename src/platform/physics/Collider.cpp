/*
 * Ties a collider's stay in the Bullet world to its component lifecycle: enabling registers it,
 * and disabling, destroying or destructing it goes through one shared removal.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Rigidbody.h"

namespace gemfall {

// The slot, serial and world pointer keep their defaults, so destroying a clone cannot unregister
// the source's body.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger(other.isTrigger),
      center(other.center),
      upright_(other.upright_) {}

Collider::~Collider() {
    Unregister();
}

void Collider::OnEnable() {
    const Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    // A disabled Rigidbody counts as none, leaving the collider static unless it is upright.
    const bool moves = upright_ || (body != nullptr && body->isActiveAndEnabled());
    Engine::Current().physics().bullet().Register(*this, moves);
}

void Collider::OnDisable() {
    Unregister();
}

void Collider::OnDestroy() {
    Unregister();
}

void Collider::Unregister() {
    // Still null in a clone destroyed before it was ever enabled.
    if (world_ != nullptr) {
        world_->Unregister(*this);
    }
}

}  // namespace gemfall
