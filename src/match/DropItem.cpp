/*
 * Keeps a pickup dormant for a moment after it is placed, then lets one fighter at a time claim
 * it. CreateItem switches the trigger off and starts WaitActive, which turns isActive and the
 * trigger back on after kWakeTime. From then on a contact runs through OnTriggerEnter to
 * OnCollisionEvent, which takes the claim in accuireReserve and asks the fighter to collect the
 * item. Update works apart from this and brings a slow slide to rest.
 */
#include "match/DropItem.h"

#include <glm/geometric.hpp>

#include "fighter/PlayCharacter.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"

namespace gemfall {

void DropItem::Awake() {
    if (!collider) {
        collider = ObjectRef<Collider>(gameObject().GetComponent<Collider>());
    }
    if (enableWake) {
        isActive = true;
    }
    // Clone copies this list along with the rest, so it is emptied before the object's own
    // children are searched.
    trailList.clear();
    CollectTrails(gameObject());
}

void DropItem::OnCloned(const CloneMap& map) {
    collider = map.Remap(collider);
}

void DropItem::CollectTrails(GameObject& object) {
    Transform& node = object.transform();
    for (int i = 0; i < node.childCount(); ++i) {
        GameObject& child = node.GetChild(i).gameObject();
        if (TrailRenderer* trail = child.GetComponent<TrailRenderer>()) {
            trailList.emplace_back(trail);
        }
        CollectTrails(child);
    }
}

void DropItem::SetColliderEnabled(bool enabled) {
    if (Collider* trigger = collider.Get()) {
        trigger->SetEnabled(enabled);
    }
}

void DropItem::CreateItem() {
    for (const ObjectRef<TrailRenderer>& trail : trailList) {
        if (TrailRenderer* renderer = trail.Get()) {
            renderer->Clear();
        }
    }
    isActive = false;
    accuireReserve = false;
    isGetComplete = false;
    SetColliderEnabled(false);
    StartRoutine(WaitActive());
}

Routine DropItem::WaitActive() {
    co_await WaitSeconds(kWakeTime);
    isActive = true;
    SetColliderEnabled(true);
}

void DropItem::OnTriggerEnter(Collider& other) {
    OnCollisionEvent(other);
}

void DropItem::OnCollisionEvent(Collider& other) {
    // A contact may arrive in the frame the trigger is switched off, and a
    // sleeping item is not to be taken.
    if (accuireReserve || !isActive) {
        return;
    }
    PlayCharacter* fighter = other.gameObject().GetComponentInParent<PlayCharacter>();
    if (fighter == nullptr) {
        return;
    }
    // Claimed before GetItem is called: if the callback runs inside that call, a refusal (0) must
    // be able to clear the flag without being overwritten afterwards.
    accuireReserve = true;
    fighter->GetItem(this, [this](int taken) {
        if (taken == 0) {
            accuireReserve = false;
        }
    });
}

void DropItem::Update() {
    // Only the slide is stopped: stopping the fall too would leave a slow
    // item hanging in the air.
    Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    if (body == nullptr) {
        return;
    }
    // A velocity of (3, -9, 3) has a slide of about 4.2, below 5, so it becomes (0, -9, 0).
    const glm::vec3 slide(body->velocity.x, 0.0f, body->velocity.z);
    if (glm::length(slide) < kSettleSpeed) {
        body->velocity.x = 0.0f;
        body->velocity.z = 0.0f;
    }
}

}  // namespace gemfall
