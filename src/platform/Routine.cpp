/*
 * Links coroutines into chains: awaiting a Routine stores the parent as its continuation and
 * switches to the child, whose end switches back. Waits, stops and failures go to the engine's
 * scheduler.
 */
#include "platform/Routine.h"

#include <exception>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace gemfall {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    const std::coroutine_handle<> continuation = finished.promise().continuation;
    // A chain that threw does not go on: the scheduler ends it.
    if (continuation && !Engine::Current().routines().IsCurrentFailed()) {
        return continuation;
    }
    // With no parent to resume, control returns to whoever resumed the chain.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrows the exception being handled so that its type can be caught; the parent never
        // sees it.
        throw;
    } catch (const std::exception& error) {
        Log::Error("A routine failed and was stopped: ", error.what());
    } catch (...) {
        Log::Error("A routine failed and was stopped");
    }
    // Must come before the final suspend, which checks this mark.
    Engine::Current().routines().FailCurrent();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        // Emptying the source leaves one owner, so the frame is destroyed once.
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
