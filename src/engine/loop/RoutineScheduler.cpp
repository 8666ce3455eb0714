/*
 * Runs coroutines up to their next wait, parks them in waiting_ and resumes them on a later frame
 * once the wait is over. Start and ResumeDue both go through Run, which keeps the handle on the
 * running_ stack while the body executes. Suspend records the wait on that stack entry, and Run
 * then parks the coroutine or destroys it. The stop methods destroy parked handles at once but
 * only mark running ones, because a coroutine must not be destroyed while its body is executing.
 */
#include "engine/loop/RoutineScheduler.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "platform/Behaviour.h"

namespace {
constexpr double kTimeEpsilon = 1e-5;  // waits are compared on float-sized seconds
constexpr double kNever = 1e300;

bool OwnerGone(const Behaviour* owner) { return owner->isDestroyed() || !owner->gameObject().activeInHierarchy(); }
}  // namespace

RoutineScheduler::RoutineScheduler(Engine& engine)
    : engine_(engine), earliestGameDue_(kNever), earliestRealDue_(kNever) {
    waiting_.reserve(1024);
    running_.reserve(16);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

void RoutineScheduler::NoteWait(const Entry& entry) {
    switch (entry.kind) {
        case WaitKind::NextFrame: anyFrameWait_ = true; break;
        case WaitKind::GameTime: earliestGameDue_ = std::min(earliestGameDue_, entry.due); break;
        case WaitKind::RealTime: earliestRealDue_ = std::min(earliestRealDue_, entry.due); break;
    }
}

// Release passes ownership of the coroutine to this method, so each path from here must either
// destroy the handle or hand it to Run. The body runs up to its first wait before Start returns.
void RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    if (owner.isDestroyed() || !owner.gameObject().activeInHierarchy()) {
        handle.destroy();
        engine_.Write(LogLevel::Error, std::string("Routine couldn't be started because the object '") +
                                           owner.gameObject().name() + "' of " + owner.Type().name() +
                                           " is inactive");
        return;
    }
    Run(handle, &owner);
}

// The search starts at the top of the stack because the innermost routine is the one executing. A
// handle that is not on the stack is ignored. For NextFrame the due time is filled in but not
// consulted.
void RoutineScheduler::Suspend(Routine::Handle routine, WaitKind kind, double seconds) {
    for (auto it = running_.rbegin(); it != running_.rend(); ++it) {
        if (it->routine != routine) continue;
        it->waited = true;
        it->kind = kind;
        it->due = kind == WaitKind::RealTime ? engine_.realTime() + seconds : engine_.gameTime() + seconds;
        return;
    }
}

void RoutineScheduler::Run(Routine::Handle routine, Behaviour* owner) {
    running_.push_back({routine, owner, false, false, WaitKind::NextFrame, 0});
    routine.resume();
    // Read back from the vector only now, since routines started by the body may have grown
    // running_ and moved its elements. Nested runs have popped their own entries, so the last one
    // is ours again.
    const Running state = running_.back();
    running_.pop_back();
    if (routine.done() || state.stopped || !state.waited) {
        // The promise lives inside the coroutine frame, so its error and name must be taken before
        // destroy().
        std::exception_ptr error = routine.promise().error;
        const char* name = routine.promise().name;
        routine.destroy();
        if (error) engine_.ReportCallbackError(owner, name, error);
        return;
    }
    waiting_.push_back({routine, owner, state.kind, state.due, engine_.frameCount(), true});
    NoteWait(waiting_.back());
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
    // Even a wait of zero seconds lasts until a later frame, so a looping routine cannot resume
    // twice in one frame.
    if (engine_.frameCount() <= entry.scheduledFrame) return false;
    switch (entry.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::GameTime: return engine_.gameTime() + kTimeEpsilon >= entry.due;
        case WaitKind::RealTime: return engine_.realTime() + kTimeEpsilon >= entry.due;
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    if (!anyFrameWait_ && engine_.gameTime() + kTimeEpsilon < earliestGameDue_ &&
        engine_.realTime() + kTimeEpsilon < earliestRealDue_)
        return;
    // The bounds are rebuilt during the scan and must be reset before it, because Run also notes
    // the new waits of resumed routines. Stopping a routine leaves its bound in place, which costs
    // at most one needless scan.
    earliestGameDue_ = earliestRealDue_ = kNever;
    anyFrameWait_ = false;
    // Waits added by resumed routines land beyond this count and are left for a later frame.
    const std::size_t count = waiting_.size();
    bool resumed = false;
    iterating_ = true;
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = waiting_[i];
        if (!entry.live) continue;
        if (!IsDue(entry)) {
            NoteWait(entry);
            continue;
        }
        // Cleared before resuming so that a stop call made by the body does not destroy the handle
        // here; it marks the running_ entry, and Run destroys the routine once it returns.
        entry.live = false;
        resumed = true;
        const Routine::Handle routine = entry.routine;
        Behaviour* owner = entry.owner;
        Run(routine, owner);  // may append to waiting_: `entry` is not used after this
    }
    iterating_ = false;
    if (resumed) Compact();
}

void RoutineScheduler::Kill(Entry& entry) {
    if (!entry.live) return;
    entry.live = false;
    entry.routine.destroy();
}

void RoutineScheduler::StopInactive() {
    bool killed = false;
    for (Entry& entry : waiting_)
        if (entry.live && OwnerGone(entry.owner)) {
            Kill(entry);
            killed = true;
        }
    for (Running& running : running_)
        if (OwnerGone(running.owner)) running.stopped = true;
    if (killed) Compact();
}

void RoutineScheduler::StopOwnedBy(const Behaviour& owner) {
    bool killed = false;
    for (Entry& entry : waiting_)
        if (entry.live && entry.owner == &owner) {
            Kill(entry);
            killed = true;
        }
    for (Running& running : running_)
        if (running.owner == &owner) running.stopped = true;
    if (killed) Compact();
}

void RoutineScheduler::StopAll() {
    for (Entry& entry : waiting_) Kill(entry);
    for (Running& running : running_) running.stopped = true;
    waiting_.clear();
}

void RoutineScheduler::Compact() {
    if (iterating_) return;  // indices must stay put while ResumeDue walks the list
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [](const Entry& e) { return !e.live; }),
                   waiting_.end());
}
