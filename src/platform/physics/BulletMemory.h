#pragma once

#include <cstddef>

namespace gemfall {

// Where Bullet's heap memory comes from. Bullet makes and frees small blocks
// whenever a collider joins or leaves the world or a body moves between the
// broadphase's still and moving trees (proxies, tree nodes, shapes); pooled
// things that come and go in play would reach the heap every time. Blocks up
// to a size are kept on a free list per size when Bullet frees them and
// handed out again, so once a match has seen its busiest moment Bullet's
// churn costs no heap call. The memory kept is bounded by the peak in use.
class BulletMemory {
public:
    // Routes Bullet's allocations through the pool. Idempotent; must run
    // before Bullet allocates anything (the collision world calls it first).
    static void Install();

    // Blocks asked of the heap by the pool so far (a block reused from a free
    // list is not counted).
    static std::size_t heapBlocks();
};

}  // namespace gemfall
