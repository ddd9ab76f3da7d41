#pragma once

#include <memory>

#include "data/TableRecords.h"
#include "platform/Component.h"

namespace gemfall {

// An item lying on the arena to be picked up: a gem or a healing item. This
// is the part the stage needs: the type and the start of a freshly laid item.
class DropItem final : public Component {
public:
    PlayItemType type = PlayItemType::gem;
    // Pickable from the start, without CreateItem.
    bool enableWake = false;
    // May be picked up.
    bool isActive = false;

    // Restarts an item that was just placed: it cannot be picked up during
    // its first second.
    void CreateItem();
    PlayItemType GetItemType() const { return type; }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<DropItem>(*this); }

protected:
    void Awake() override;

private:
    Routine WaitActive();
};

}  // namespace gemfall
