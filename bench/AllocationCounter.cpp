#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstddef>

// The malloc family is replaced for the whole benchmark program and handed on
// to the C library's own allocator, so every heap call is seen: operator new
// (which calls malloc), the C library, Bullet, SDL, SQLite, OpenSSL and the GL
// driver, on every thread. Counting operator new alone misses most of them.

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace {

std::atomic<std::uint64_t> allocations{0};
std::atomic<bool> tracing{false};
// The trace itself may allocate (the unwinder loads on first use); those
// allocations are counted but not traced.
thread_local bool inTrace = false;

// Writes the call stack of one allocation to stderr, for addr2line.
void Trace() {
    if (!tracing.load(std::memory_order_relaxed) || inTrace) {
        return;
    }
    inTrace = true;
    void* frames[32];
    const int depth = backtrace(frames, 32);
    static const char kHeader[] = "--- allocation\n";
    (void)!write(STDERR_FILENO, kHeader, sizeof(kHeader) - 1);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    inTrace = false;
}

void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
}

}  // namespace

namespace gemfall::bench {

std::uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

void TraceAllocations(bool on) {
    tracing.store(on, std::memory_order_relaxed);
}

}  // namespace gemfall::bench

extern "C" {

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) {
    Count();
    return __libc_realloc(memory, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
    Count();
    // The C library's own checks: a power of two that is a multiple of a pointer.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0) {
        return EINVAL;
    }
    void* block = __libc_memalign(alignment, size);
    if (block == nullptr) {
        return ENOMEM;
    }
    *memory = block;
    return 0;
}

void* valloc(std::size_t size) {
    Count();
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) {
    Count();
    return __libc_pvalloc(size);
}

}  // extern "C"
