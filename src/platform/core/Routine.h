#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace gemfall {

// A long action written as a C++20 coroutine:
//
//     Routine Door::Open() {
//         co_await WaitSeconds(0.5f);
//         ...
//     }
//
// Started on a component (Component::StartRoutine); it runs up to its first
// wait at once and is then resumed by the engine's scheduler. `co_await` of
// another Routine runs that one as a nested step and continues when it ends.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;

        // Frames are recycled by size: a routine started every few frames
        // (a weapon's flight, an effect's timer) allocates nothing once warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        // The routine awaiting this one, when it runs nested.
        std::coroutine_handle<> continuation;
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Nested use: `co_await Child();` inside another routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

// Names a started routine. Stopping through it is safe at any time, also from
// inside the routine itself and after it ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    void Stop() const;
    bool IsRunning() const;

private:
    friend class RoutineScheduler;
    RoutineHandle(std::uint32_t slot, std::uint32_t generation)
        : slot_(slot), generation_(generation) {}

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// What a suspended routine waits for. Every wait is first tested in the frame
// after the one in which it was set, except EndOfFrame, which is over at the
// end of the same frame.
struct RoutineWait {
    enum class Kind : std::uint8_t { NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    std::function<bool()> condition;
};

// The awaitables routines wait on.
struct RoutineWaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting);
    void await_resume() const noexcept {}
};

// Seconds of scaled game time: stands still while the time scale is 0.
inline RoutineWaitAwaiter WaitSeconds(float seconds) {
    return {{RoutineWait::Kind::ScaledSeconds, seconds, {}}};
}
// Seconds of real time, whatever the time scale.
inline RoutineWaitAwaiter WaitRealtime(float seconds) {
    return {{RoutineWait::Kind::RealSeconds, seconds, {}}};
}
inline RoutineWaitAwaiter NextFrame() {
    return {{RoutineWait::Kind::NextFrame, 0.0, {}}};
}
// After the frame was drawn, before destroyed objects are swept.
inline RoutineWaitAwaiter EndOfFrame() {
    return {{RoutineWait::Kind::EndOfFrame, 0.0, {}}};
}
// Tested once a frame, after Update.
inline RoutineWaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{RoutineWait::Kind::Until, 0.0, std::move(condition)}};
}

}  // namespace gemfall
