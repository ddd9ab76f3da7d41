#pragma once

#include "platform/core/ObjectRef.h"

namespace gemfall {

class DropItem;
class GameObject;

// One gem point of a stage and the gem lying on it.
struct StageSpawnzoneGemInfo {
    ObjectRef<GameObject> position;
    // Its place among the stage's gem points.
    int index = 0;
    // The gem lying there, or none.
    ObjectRef<DropItem> gem;
    // Real seconds since start-up at which the point became empty.
    float emptyTime = 0.0f;
};

}  // namespace gemfall
