/*
 * Carries a thrown object from Throw to its end. Throw sets the heading, Update moves the item
 * while IsFlying holds and then starts the linger timer, and touching the floor destroys it at
 * once through TouchObject, whatever the timer says. Once destroyReserve is set, Update does
 * nothing more until another Throw.
 */
#include "match/ThrowItem.h"

#include <glm/geometric.hpp>

#include "core/CommonFunc.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace gemfall {

void ThrowItem::OnCloned(const CloneMap& map) {
    child = map.Remap(child);
}

void ThrowItem::Throw(int thrower, const glm::vec3& dir, float throwDamage) {
    playerIndex = thrower;
    damage = throwDamage;
    const float length = glm::length(dir);
    // A zero vector would become NaN when divided, so the old heading and rotation stay; thrower
    // and damage are already recorded.
    if (length < 1e-6f) {
        Log::Warning("ThrowItem ", gameObject().name(), " thrown without a direction");
    } else {
        // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8), so speed alone sets the pace.
        throwDir = dir / length;
        transform().SetEulerAngles({0.0f, CommonFunc::GetDegree(throwDir), 0.0f});
    }
    destroyReserve = false;
}

bool ThrowItem::IsFlying() const {
    const GameObject* visible = child.Get();
    // Without a child the item's own height decides.
    const Transform& height = visible != nullptr ? visible->transform() : transform();
    return height.position().y > 0.0f;
}

void ThrowItem::Update() {
    if (destroyReserve) {
        return;
    }
    if (IsFlying()) {
        transform().SetPosition(transform().position() + throwDir * speed * Time::deltaTime());
    } else if (selfDestroyTime > 0.0f) {
        // Set first, so that later updates do not start a second timer.
        destroyReserve = true;
        destroyCo = StartRoutine(DestroyAfter(selfDestroyTime));
    }
}

Routine ThrowItem::DestroyAfter(float seconds) {
    co_await WaitSeconds(seconds);
    Object::Destroy(gameObject());
}

void ThrowItem::TouchObject(GameObject& other) {
    if (other.CompareTag("Stage_Floor")) {
        Object::Destroy(gameObject());
    }
}

void ThrowItem::OnTriggerEnter(Collider& other) {
    TouchObject(other.gameObject());
}

void ThrowItem::OnCollisionEnter(const Collision& collision) {
    TouchObject(collision.gameObject);
}

}  // namespace gemfall
