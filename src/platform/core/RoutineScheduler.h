#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace gemfall {

class Component;

// Runs the routines of all components. Routines resume at two points of the
// frame: after Update (every wait but EndOfFrame) and at the end of the frame;
// both walks go in start order. A routine started during a walk is not resumed
// by that walk (it already ran up to its first wait when it started).
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    bool IsRunning(const RoutineHandle& handle) const;
    void StopAll(const Component& owner);
    void StopEverything();

    enum class Point { AfterUpdate, EndOfFrame };
    // Resumes, in start order, every routine whose wait is over at this point
    // of the current frame (Time gives the frame and the clocks).
    void Resume(Point point);

    int runningCount() const { return running_; }

    // Called by the awaitables of the routine that is running now.
    void SetWait(std::coroutine_handle<> waiting, RoutineWait wait);
    // The running chain threw: it ends at its next suspension.
    void FailCurrent();
    bool IsCurrentFailed() const;

private:
    struct Entry {
        Routine::Handle root;
        // The innermost routine of a nested chain: the one to resume.
        std::coroutine_handle<> leaf;
        // Routines are stopped before their owner goes, so this never dangles.
        Component* owner = nullptr;
        RoutineWait wait;
        std::int64_t waitFrame = 0;
        // Deadline of a timed wait, on the clock the wait names.
        double until = 0.0;
        // Set while the end-of-frame walk runs: an EndOfFrame wait set then
        // belongs to the next frame.
        bool waitSetAtEnd = false;
        // Odd while in use, as object slots.
        std::uint32_t generation = 0;
        bool running = false;
        bool stopped = false;
        bool failed = false;
    };

    Entry* Find(const RoutineHandle& handle);
    const Entry* Find(const RoutineHandle& handle) const;
    // The frame and clocks a walk tests its waits against.
    struct Now {
        std::int64_t frame;
        double scaledTime;
        double realTime;
    };
    bool IsDue(Entry& e, Point point, const Now& now) const;
    // Resumes the entry's chain until it waits again or ends.
    void Step(std::uint32_t slot);
    void Finish(std::uint32_t slot);

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeSlots_;
    struct Started {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    // Routines in start order; ended ones are dropped after each walk. The
    // generation keeps a reused slot from being resumed in its old place.
    std::vector<Started> order_;
    // Slot being resumed right now, or -1.
    std::int64_t current_ = -1;
    bool walkingEnd_ = false;
    int running_ = 0;
};

}  // namespace gemfall
