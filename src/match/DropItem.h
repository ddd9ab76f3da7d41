#pragma once

#include <memory>
#include <vector>

#include "data/TableRecords.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Collider;
class TrailRenderer;

// An item lying on the arena to be picked up: a gem or a healing item. The
// first fighter to touch it claims it and draws it in; the item then goes
// back to the pool.
class DropItem final : public Component {
public:
    // Below this speed a scattered item with a body is stopped dead.
    static constexpr float kSettleSpeed = 5.0f;
    // Seconds after CreateItem before the item may be picked up.
    static constexpr float kWakeTime = 1.0f;

    PlayItemType type = PlayItemType::gem;
    // Pickable from the start, without CreateItem.
    bool enableWake = false;
    // The trigger contacts arrive through; the item's own when unset.
    ObjectRef<Collider> collider;
    // May be picked up.
    bool isActive = false;
    // A fighter has claimed the item and the pickup is under way.
    bool accuireReserve = false;
    bool isGetComplete = false;
    std::vector<ObjectRef<TrailRenderer>> trailList;

    // Restarts an item that was just placed: it cannot be picked up during
    // its first second, and its trails forget the old place.
    void CreateItem();
    // A contact from the item's trigger: the pickup handshake.
    void OnCollisionEvent(Collider& other);
    PlayItemType GetItemType() const { return type; }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<DropItem>(*this); }

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCloned(const CloneMap& map) override;

private:
    Routine WaitActive();
    void CollectTrails(GameObject& object);
    void SetColliderEnabled(bool enabled);
};

}  // namespace gemfall
