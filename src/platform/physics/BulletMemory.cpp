#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace gemfall {
namespace {

// Sizes are rounded up to this step; it is also the alignment every pooled
// block has, which is what Bullet asks for.
constexpr std::size_t kStep = 16;
// Larger blocks (arrays that grow with the world) go to the heap each time;
// Bullet keeps those and they do not churn.
constexpr std::size_t kLargestPooledBlock = 1024;
constexpr std::size_t kClasses = kLargestPooledBlock / kStep;

// Sits right before every block handed to Bullet.
struct alignas(kStep) Header {
    void* raw;
    // Size class, or -1 for a block that goes back to the heap.
    std::int32_t sizeClass;
};
static_assert(sizeof(Header) == kStep);

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> free{};
    std::size_t heapBlocks = 0;
};

Pool& ThePool() {
    // Never destroyed: Bullet objects of static lifetime may be freed late.
    static Pool* pool = new Pool();
    return *pool;
}

// Heap memory aligned to kStep, whatever the allocator's own alignment.
void* HeapBlock(std::size_t bytes) {
    return std::aligned_alloc(kStep, (bytes + kStep - 1) / kStep * kStep);
}

Header& HeaderOf(void* block) {
    return *(static_cast<Header*>(block) - 1);
}

void* Allocate(std::size_t size, int alignment) {
    Pool& pool = ThePool();
    const auto align = static_cast<std::size_t>(alignment);
    if (size > kLargestPooledBlock || align > kStep) {
        const std::size_t slack = align > kStep ? align : 0;
        void* raw = HeapBlock(sizeof(Header) + size + slack);
        if (raw == nullptr) {
            return nullptr;
        }
        auto address = reinterpret_cast<std::uintptr_t>(static_cast<Header*>(raw) + 1);
        if (slack != 0) {
            address = (address + align - 1) / align * align;
        }
        void* block = reinterpret_cast<void*>(address);
        HeaderOf(block) = {raw, -1};
        const std::lock_guard lock(pool.mutex);
        ++pool.heapBlocks;
        return block;
    }
    const std::size_t sizeClass = size == 0 ? 0 : (size - 1) / kStep;
    {
        const std::lock_guard lock(pool.mutex);
        if (FreeBlock* reused = pool.free[sizeClass]) {
            pool.free[sizeClass] = reused->next;
            return reused;
        }
        ++pool.heapBlocks;
    }
    void* raw = HeapBlock(sizeof(Header) + (sizeClass + 1) * kStep);
    if (raw == nullptr) {
        return nullptr;
    }
    void* block = static_cast<Header*>(raw) + 1;
    HeaderOf(block) = {raw, static_cast<std::int32_t>(sizeClass)};
    return block;
}

void Free(void* block) {
    if (block == nullptr) {
        return;
    }
    const Header header = HeaderOf(block);
    if (header.sizeClass < 0) {
        std::free(header.raw);
        return;
    }
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[static_cast<std::size_t>(header.sizeClass)];
    pool.free[static_cast<std::size_t>(header.sizeClass)] = freed;
}

}  // namespace

void BulletMemory::Install() {
    static std::once_flag installed;
    std::call_once(installed, [] { btAlignedAllocSetCustomAligned(&Allocate, &Free); });
}

std::size_t BulletMemory::heapBlocks() {
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    return pool.heapBlocks;
}

}  // namespace gemfall
