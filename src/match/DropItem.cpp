#include "match/DropItem.h"

namespace gemfall {

void DropItem::Awake() {
    if (enableWake) {
        isActive = true;
    }
}

void DropItem::CreateItem() {
    isActive = false;
    StartRoutine(WaitActive());
}

Routine DropItem::WaitActive() {
    co_await WaitSeconds(1.0f);
    isActive = true;
}

}  // namespace gemfall
