#include "engine/loop/RoutineScheduler.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "platform/Behaviour.h"

namespace {
constexpr double kTimeEpsilon = 1e-5;  // waits are compared on float-sized seconds
constexpr double kNever = 1e300;

bool OwnerGone(const Behaviour* owner) { return owner->isDestroyed() || !owner->gameObject().activeInHierarchy(); }
}  // namespace

void RoutineScheduler::Bounds::Note(const Slot& slot) {
    switch (slot.kind) {
        case WaitKind::NextFrame: anyFrame = true; break;
        case WaitKind::GameTime: game = std::min(game, slot.due); break;
        case WaitKind::RealTime: real = std::min(real, slot.due); break;
    }
}

void RoutineScheduler::Bounds::Merge(const Bounds& other) {
    game = std::min(game, other.game);
    real = std::min(real, other.real);
    anyFrame = anyFrame || other.anyFrame;
}

RoutineScheduler::RoutineScheduler(Engine& engine)
    : engine_(engine), linked_{kNever, kNever, false}, walked_{kNever, kNever, false} {
    slots_.reserve(1024);
    freeSlots_.reserve(1024);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

// ---- Slots and the wait list ---------------------------------------------------------------------

int RoutineScheduler::Acquire(Behaviour* owner, Routine::Handle routine) {
    int index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<int>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    slot = Slot{};
    slot.routine = routine;
    slot.owner = owner;
    slot.state = State::Running;
    return index;
}

void RoutineScheduler::Release(int index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    slot.state = State::Free;
    slot.routine = {};
    slot.owner = nullptr;
    freeSlots_.push_back(index);
}

inline void RoutineScheduler::Link(int index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    slot.state = State::Waiting;
    slot.previous = tail_;
    slot.next = -1;
    if (tail_ >= 0) slots_[static_cast<std::size_t>(tail_)].next = index;
    else head_ = index;
    tail_ = index;
    ++waitingCount_;
}

inline void RoutineScheduler::Unlink(int index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (walkNext_ == index) walkNext_ = slot.next;
    if (slot.previous >= 0) slots_[static_cast<std::size_t>(slot.previous)].next = slot.next;
    else head_ = slot.next;
    if (slot.next >= 0) slots_[static_cast<std::size_t>(slot.next)].previous = slot.previous;
    else tail_ = slot.previous;
    slot.state = State::Running;
    --waitingCount_;
}

void RoutineScheduler::Kill(int index) {
    Unlink(index);
    slots_[static_cast<std::size_t>(index)].routine.destroy();
    Release(index);
}

// ---- Running -------------------------------------------------------------------------------------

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
    Run(Acquire(&owner, handle));
}

// Runs the body in slot `index` up to its next wait; routines may start routines, so this nests.
// The body's wait is in its promise, so the scheduler learns of it once the body yields.
inline void RoutineScheduler::Run(int index) {
    const Routine::Handle routine = slots_[static_cast<std::size_t>(index)].routine;
    Routine::promise_type& promise = routine.promise();
    promise.waited = false;
    routine.resume();
    Slot& slot = slots_[static_cast<std::size_t>(index)];  // the body may have grown the pool
    if (__builtin_expect(routine.done() || slot.stopped || !promise.waited, 0)) return End(index);
    slot.kind = promise.waitKind;
    slot.due = promise.waitSeconds + (slot.kind == WaitKind::RealTime ? engine_.realTime() : engine_.gameTime());
    slot.scheduledFrame = engine_.frameCount();
    Link(index);
    linked_.Note(slot);
}

// The body returned, failed, or was stopped while it ran.
void RoutineScheduler::End(int index) {
    const Slot& slot = slots_[static_cast<std::size_t>(index)];
    const Routine::Handle routine = slot.routine;
    const std::exception_ptr error = routine.promise().error;
    const char* name = routine.promise().name;
    Behaviour* owner = slot.owner;
    routine.destroy();
    Release(index);
    if (error) engine_.ReportCallbackError(owner, name, error);
}

bool RoutineScheduler::IsDue(const Slot& slot, int frame, double gameTime, double realTime) const {
    if (frame <= slot.scheduledFrame) return false;
    switch (slot.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::GameTime: return gameTime + kTimeEpsilon >= slot.due;
        case WaitKind::RealTime: return realTime + kTimeEpsilon >= slot.due;
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    const int frame = engine_.frameCount();
    const double gameTime = engine_.gameTime();
    const double realTime = engine_.realTime();
    Bounds due = linked_;
    due.Merge(walked_);
    if (!due.anyFrame && gameTime + kTimeEpsilon < due.game && realTime + kTimeEpsilon < due.real) return;
    // Waits linked before this walk and not visited by it (made this frame) keep their bounds.
    walked_ = linked_;
    linked_ = {kNever, kNever, false};
    for (int index = head_; index >= 0; index = walkNext_) {
        const Slot& slot = slots_[static_cast<std::size_t>(index)];
        // The list is in scheduling order, so everything from here on waited this frame.
        if (slot.scheduledFrame >= frame) break;
        walkNext_ = slot.next;
        if (!IsDue(slot, frame, gameTime, realTime)) {
            walked_.Note(slot);
            continue;
        }
        Unlink(index);
        Run(index);  // may relink it at the tail, start others, or stop others (moving walkNext_)
    }
    walkNext_ = -1;
}

// ---- Stopping ------------------------------------------------------------------------------------

template <class Gone>
void RoutineScheduler::StopWhere(Gone gone) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.state == State::Free || !gone(slot.owner)) continue;
        if (slot.state == State::Running) slot.stopped = true;  // ended when it next yields
        else Kill(static_cast<int>(i));
    }
}

void RoutineScheduler::StopInactive() {
    if (slots_.size() == freeSlots_.size()) return;
    StopWhere([](const Behaviour* owner) { return OwnerGone(owner); });
}

void RoutineScheduler::StopOwnedBy(const Behaviour& owner) {
    StopWhere([&owner](const Behaviour* candidate) { return candidate == &owner; });
}

void RoutineScheduler::StopAll() {
    StopWhere([](const Behaviour*) { return true; });
}
