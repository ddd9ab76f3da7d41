#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace gemfall {

namespace {
// Float frame times summed over many frames land a hair short of a deadline
// they exactly reach; this much counts as reached.
constexpr double kDeadlineSlack = 1e-5;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    const Routine::Handle root = routine.Release();
    if (!root) {
        return {};
    }
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    const std::uint32_t generation = e.generation + 1;
    e = Entry{};
    e.root = root;
    e.leaf = root;
    e.owner = &owner;
    e.generation = generation;
    order_.push_back({slot, generation});
    ++owner.routineCount_;
    ++running_;
    // Like a function call: the routine runs up to its first wait right now.
    Step(slot);
    return RoutineHandle(slot, generation);
}

RoutineScheduler::Entry* RoutineScheduler::Find(const RoutineHandle& handle) {
    if (handle.slot_ >= entries_.size()) {
        return nullptr;
    }
    Entry& e = entries_[handle.slot_];
    return (e.generation == handle.generation_ && e.generation % 2 == 1) ? &e : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(const RoutineHandle& handle) const {
    return const_cast<RoutineScheduler*>(this)->Find(handle);
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    const Entry* e = Find(handle);
    return e != nullptr && !e->stopped;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    Entry* e = Find(handle);
    if (e == nullptr) {
        return;
    }
    // A routine on the call stack cannot be torn down under itself: it ends at
    // its next wait instead.
    if (e->running) {
        e->stopped = true;
    } else {
        Finish(handle.slot_);
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (std::size_t i = 0; i < order_.size() && owner.routineCount_ > 0; ++i) {
        const Started s = order_[i];
        const Entry& e = entries_[s.slot];
        if (e.generation == s.generation && e.owner == &owner) {
            Stop(RoutineHandle(s.slot, s.generation));
        }
    }
}

void RoutineScheduler::StopEverything() {
    // Tearing a frame down runs destructors that could start routines; a few
    // passes settle that.
    for (int pass = 0; pass < 4 && running_ > 0; ++pass) {
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const Started s = order_[i];
            if (entries_[s.slot].generation == s.generation) {
                Stop(RoutineHandle(s.slot, s.generation));
            }
        }
    }
}

bool RoutineScheduler::IsDue(Entry& e, Point point, const Now& now) const {
    if (e.wait.kind == RoutineWait::Kind::EndOfFrame) {
        return point == Point::EndOfFrame && (e.waitFrame < now.frame || !e.waitSetAtEnd);
    }
    if (point != Point::AfterUpdate || now.frame <= e.waitFrame) {
        return false;
    }
    switch (e.wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::ScaledSeconds:
            return now.scaledTime + kDeadlineSlack >= e.until;
        case RoutineWait::Kind::RealSeconds:
            return now.realTime + kDeadlineSlack >= e.until;
        case RoutineWait::Kind::Until:
            return !e.wait.condition || e.wait.condition();
        case RoutineWait::Kind::EndOfFrame:
            break;
    }
    return false;
}

void RoutineScheduler::Resume(Point point) {
    walkingEnd_ = point == Point::EndOfFrame;
    const Now now{Time::frameCount(), Time::time(), Time::realtimeSinceStartup()};
    // Routines started during the walk ran already; they wait for the next one.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Started s = order_[i];
        Entry& e = entries_[s.slot];
        if (e.generation != s.generation || e.running || e.stopped || !IsDue(e, point, now)) {
            continue;
        }
        Step(s.slot);
    }
    walkingEnd_ = false;
    std::erase_if(order_,
                  [&](const Started& s) { return entries_[s.slot].generation != s.generation; });
}

void RoutineScheduler::SetWait(std::coroutine_handle<> waiting, RoutineWait wait) {
    if (current_ < 0) {
        Log::Error("A routine waited outside the scheduler");
        return;
    }
    Entry& e = entries_[static_cast<std::size_t>(current_)];
    e.leaf = waiting;
    e.waitFrame = Time::frameCount();
    e.waitSetAtEnd = walkingEnd_;
    switch (wait.kind) {
        case RoutineWait::Kind::ScaledSeconds:
            e.until = Time::time() + wait.seconds;
            break;
        case RoutineWait::Kind::RealSeconds:
            e.until = Time::realtimeSinceStartup() + wait.seconds;
            break;
        default:
            e.until = 0.0;
            break;
    }
    // Field by field: only a WaitUntil carries a condition worth moving.
    e.wait.kind = wait.kind;
    e.wait.seconds = wait.seconds;
    if (wait.kind == RoutineWait::Kind::Until) {
        e.wait.condition = std::move(wait.condition);
    } else if (e.wait.condition) {
        e.wait.condition = nullptr;
    }
}

void RoutineScheduler::FailCurrent() {
    if (current_ >= 0) {
        entries_[static_cast<std::size_t>(current_)].failed = true;
    }
}

bool RoutineScheduler::IsCurrentFailed() const {
    return current_ >= 0 && entries_[static_cast<std::size_t>(current_)].failed;
}

void RoutineScheduler::Step(std::uint32_t slot) {
    const std::int64_t previous = current_;
    current_ = slot;
    std::coroutine_handle<> leaf = entries_[slot].leaf;
    entries_[slot].running = true;
    leaf.resume();
    // Re-read: the routine may have started others, growing the table.
    Entry& e = entries_[slot];
    e.running = false;
    current_ = previous;
    if (e.root.done() || e.stopped || e.failed) {
        Finish(slot);
    }
}

void RoutineScheduler::Finish(std::uint32_t slot) {
    Entry& e = entries_[slot];
    const Routine::Handle root = e.root;
    --e.owner->routineCount_;
    --running_;
    e.root = {};
    e.leaf = {};
    e.wait = {};
    e.owner = nullptr;
    ++e.generation;
    freeSlots_.push_back(slot);
    // Last: destroying the frame runs its locals' destructors, which may use
    // the scheduler again.
    root.destroy();
}

}  // namespace gemfall
