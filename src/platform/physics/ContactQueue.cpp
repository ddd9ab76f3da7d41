#include "platform/physics/ContactQueue.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace gemfall {

namespace {

// Room for a busy match's contacts from the start, so the first frames do not
// grow the lists one step at a time.
constexpr std::size_t kInitialPairs = 256;

}  // namespace

ContactQueue::ContactQueue() {
    pending_.reserve(kInitialPairs);
    touchedNow_.reserve(kInitialPairs);
    touchedBefore_.reserve(kInitialPairs);
    enteredNow_.reserve(kInitialPairs);
    triggersNow_.reserve(kInitialPairs);
    triggersBefore_.reserve(kInitialPairs);
    receivers_.reserve(16);
}

std::uint64_t ContactQueue::Key(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t low = std::min(a, b);
    const std::uint32_t high = std::max(a, b);
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

void ContactQueue::Touch(Collider& mover, Collider& other, const glm::vec3& point,
                         const glm::vec3& normal, const glm::vec3& relativeVelocity) {
    const std::uint64_t key = Key(mover.serial_, other.serial_);
    touchedNow_.push_back(key);
    if (std::binary_search(touchedBefore_.begin(), touchedBefore_.end(), key) ||
        std::find(enteredNow_.begin(), enteredNow_.end(), key) != enteredNow_.end()) {
        return;
    }
    enteredNow_.push_back(key);
    Pending& p = pending_.emplace_back();
    p.a = &mover;
    p.b = &other;
    p.point = point;
    p.normal = normal;
    p.relativeVelocity = relativeVelocity;
}

void ContactQueue::TriggerContact(Collider& collider, Collider& trigger) {
    TriggerRecord& r = triggersNow_.emplace_back();
    r.key = Key(collider.serial_, trigger.serial_);
    r.a = &collider;
    r.b = &trigger;
    r.serialA = collider.serial_;
    r.serialB = trigger.serial_;
}

void ContactQueue::EndFrame() {
    std::sort(triggersNow_.begin(), triggersNow_.end(),
              [](const TriggerRecord& x, const TriggerRecord& y) { return x.key < y.key; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < triggersNow_.size(); ++i) {
        const TriggerRecord& r = triggersNow_[i];
        if (kept > 0 && triggersNow_[kept - 1].key == r.key) {
            continue;
        }
        // A side that left the world since the record was made (disabled,
        // destroyed, or back with a new serial) makes the record void.
        const Collider* a = r.a.Get();
        const Collider* b = r.b.Get();
        if (a == nullptr || b == nullptr || a->serial_ != r.serialA || b->serial_ != r.serialB ||
            !a->isRegistered() || !b->isRegistered()) {
            continue;
        }
        triggersNow_[kept++] = r;
    }
    triggersNow_.resize(kept);
    for (const TriggerRecord& r : triggersNow_) {
        if (!std::binary_search(triggersBefore_.begin(), triggersBefore_.end(), r.key)) {
            Pending& p = pending_.emplace_back();
            p.trigger = true;
            p.a = r.a;
            p.b = r.b;
        }
    }
    triggersBefore_.clear();
    for (const TriggerRecord& r : triggersNow_) {
        triggersBefore_.push_back(r.key);
    }
    triggersNow_.clear();

    std::sort(touchedNow_.begin(), touchedNow_.end());
    touchedNow_.erase(std::unique(touchedNow_.begin(), touchedNow_.end()), touchedNow_.end());
    touchedBefore_.swap(touchedNow_);
    touchedNow_.clear();
    enteredNow_.clear();
}

void ContactQueue::Deliver() {
    // Handlers may queue more contacts (a Move in a handler): the index walk
    // delivers those too, and each contact is copied before its handlers run.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Pending contact = pending_[i];
        Collider* a = contact.a.Get();
        Collider* b = contact.b.Get();
        if (a == nullptr || b == nullptr || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) {
            continue;
        }
        DeliverTo(*a, *b, contact, false);
        // The first side's handlers may have destroyed either side: a
        // destroyed collider's memory stays until the frame ends, so the
        // second side still hears of the contact, unless it is gone itself.
        DeliverTo(*b, *a, contact, true);
    }
    pending_.clear();
}

void ContactQueue::DeliverTo(Collider& receiver, Collider& other, const Pending& contact,
                             bool flip) {
    if (receiver.IsDestroyed()) {
        return;
    }
    GameObject& object = receiver.gameObject();
    if (!object.activeInHierarchy()) {
        return;
    }
    receivers_.clear();
    for (int i = 0; i < object.componentCount(); ++i) {
        receivers_.emplace_back(&object.GetComponentAt(i));
    }
    const Collision collision{other, other.gameObject(), contact.point,
                              flip ? -contact.normal : contact.normal,
                              flip ? -contact.relativeVelocity : contact.relativeVelocity};
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        Component* component = receivers_[i].Get();
        if (component == nullptr || !component->isActiveAndEnabled()) {
            continue;
        }
        if (contact.trigger) {
            component->OnTriggerEnter(other);
        } else {
            component->OnCollisionEnter(collision);
        }
    }
}

}  // namespace gemfall
