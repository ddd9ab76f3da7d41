#include "platform/core/Routine.h"

#include <array>
#include <exception>
#include <new>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace gemfall {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    const std::coroutine_handle<> continuation = finished.promise().continuation;
    // A chain that threw does not go on: the scheduler ends it.
    if (continuation && !Engine::Current().routines().IsCurrentFailed()) {
        return continuation;
    }
    return std::noop_coroutine();
}

namespace {

// Frames up to kLargestPooled bytes are kept for reuse in lists by size,
// rounded up to kGrain; larger ones come from the heap each time. Under the
// address sanitizer every frame is a heap block of its own, so a use after
// the end of a routine is still caught.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kLargestPooled = 2048;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif

// The frames of one size class not in use, and how many were ever made.
struct FrameList {
    std::vector<void*> free;
    std::size_t made = 0;
};

FrameList& FramesOfSize(std::size_t size) {
    // Routines run on the main thread only, so the lists need no lock.
    static std::array<FrameList, kLargestPooled / kGrain> lists;
    return lists[(size - 1) / kGrain];
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (!kPoolFrames || size == 0 || size > kLargestPooled) {
        return ::operator new(size);
    }
    FrameList& list = FramesOfSize(size);
    if (!list.free.empty()) {
        void* frame = list.free.back();
        list.free.pop_back();
        return frame;
    }
    // Room for every frame of the class to come back, so a return never
    // allocates.
    ++list.made;
    if (list.free.capacity() < list.made) {
        list.free.reserve(list.made * 2);
    }
    return ::operator new(((size + kGrain - 1) / kGrain) * kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) {
        return;
    }
    if (!kPoolFrames || size == 0 || size > kLargestPooled) {
        ::operator delete(frame);
        return;
    }
    FramesOfSize(size).free.push_back(frame);
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error("A routine failed and was stopped: ", error.what());
    } catch (...) {
        Log::Error("A routine failed and was stopped");
    }
    Engine::Current().routines().FailCurrent();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
    handle_.promise().continuation = parent;
    return handle_;
}

void RoutineHandle::Stop() const {
    if (Engine::HasCurrent()) {
        Engine::Current().routines().Stop(*this);
    }
}

bool RoutineHandle::IsRunning() const {
    return Engine::HasCurrent() && Engine::Current().routines().IsRunning(*this);
}

void RoutineWaitAwaiter::await_suspend(std::coroutine_handle<> waiting) {
    Engine::Current().routines().SetWait(waiting, std::move(wait));
}

}  // namespace gemfall
