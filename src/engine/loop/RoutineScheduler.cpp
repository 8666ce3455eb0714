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
    : engine_(engine), linked_{kNever, kNever, kNever}, walked_{kNever, kNever, kNever} {
    slots_.reserve(1024);
    owners_.reserve(1024);
    freeSlots_.reserve(1024);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

std::size_t RoutineScheduler::waitingCount() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.state == State::Waiting; }));
}

// A next-frame wait reads game time, though being due at minus infinity it never depends on it.
RoutineScheduler::Clock RoutineScheduler::Now() const {
    static_assert(static_cast<int>(WaitKind::GameTime) == 0 && static_cast<int>(WaitKind::RealTime) == 1 &&
                  static_cast<int>(WaitKind::NextFrame) == 2);
    return {engine_.frameCount(), {engine_.gameTime(), engine_.realTime(), engine_.gameTime()}};
}

// ---- Slots and the ring of waits -----------------------------------------------------------------

int RoutineScheduler::Acquire(Behaviour* owner, Routine::Handle routine) {
    int index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<int>(slots_.size());
        slots_.emplace_back();
        owners_.push_back(nullptr);
    }
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    slot = Slot{};
    slot.routine = routine;
    slot.state = State::Running;
    owners_[static_cast<std::size_t>(index)] = owner;
    return index;
}

void RoutineScheduler::Release(int index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    slot.state = State::Free;
    slot.routine = {};
    owners_[static_cast<std::size_t>(index)] = nullptr;
    freeSlots_.push_back(index);
}

// Makes the slot the newest wait: just before the head on the ring.
inline void RoutineScheduler::Link(int index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    slot.state = State::Waiting;
    slot.keptBy = walk_;  // any later walk sees it as not yet visited
    if (head_ < 0) {
        slot.previous = slot.next = head_ = index;
        return;
    }
    Slot& head = slots_[static_cast<std::size_t>(head_)];
    slot.previous = head.previous;
    slot.next = head_;
    slots_[static_cast<std::size_t>(head.previous)].next = index;
    head.previous = index;
}

inline void RoutineScheduler::Unlink(int index) {
    const Slot& slot = slots_[static_cast<std::size_t>(index)];
    const int next = slot.next == index ? -1 : slot.next;
    if (walkNext_ == index) walkNext_ = next;
    if (head_ == index) head_ = next;
    if (next < 0) return;
    slots_[static_cast<std::size_t>(slot.previous)].next = slot.next;
    slots_[static_cast<std::size_t>(slot.next)].previous = slot.previous;
}

// A wait made again from the head needs no relinking: moving the head on makes it the newest.
inline void RoutineScheduler::MoveToTail(int index) {
    if (index == head_) {
        head_ = slots_[static_cast<std::size_t>(index)].next;
        return;
    }
    Unlink(index);
    Link(index);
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
    const int index = Acquire(&owner, handle);
    if (Step(index, Now())) Link(index);
    else End(index);
}

// Runs the body in slot `index` up to its next wait and records that wait; false if the body ended
// instead (returned, failed, or was stopped while it ran). Routines may start routines, so this nests.
// The body's wait is in its promise, so the scheduler learns of it once the body yields.
inline bool RoutineScheduler::Step(int index, const Clock& clock) {
    const Routine::Handle routine = slots_[static_cast<std::size_t>(index)].routine;
    Routine::promise_type& promise = routine.promise();
    promise.waited = false;
    routine.resume();
    Slot& slot = slots_[static_cast<std::size_t>(index)];  // the body may have grown the pool
    // A body that returned or failed has not waited either.
    if (__builtin_expect(slot.state != State::Running || !promise.waited, 0)) return false;
    slot.state = State::Waiting;
    slot.kind = promise.waitKind;
    slot.due = promise.waitSeconds + clock.now[static_cast<std::size_t>(slot.kind)];
    slot.scheduledFrame = clock.frame;
    Note(linked_, slot);
    return true;
}

// The body returned, failed, or was stopped while it ran.
void RoutineScheduler::End(int index) {
    const Routine::Handle routine = slots_[static_cast<std::size_t>(index)].routine;
    const std::exception_ptr error = routine.promise().error;
    const char* name = routine.promise().name;
    Behaviour* owner = owners_[static_cast<std::size_t>(index)];
    routine.destroy();
    Release(index);
    if (error) engine_.ReportCallbackError(owner, name, error);
}

void RoutineScheduler::ResumeDue() {
    const Clock clock = Now();
    double dueBy[kKinds];
    bool anyDue = false;
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        dueBy[kind] = clock.now[kind] + kTimeEpsilon;
        anyDue = anyDue || !(dueBy[kind] < std::min(linked_[kind], walked_[kind]));
    }
    if (!anyDue) return;
    // Waits linked before this walk and not visited by it (made this frame) keep their bounds.
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        walked_[kind] = linked_[kind];
        linked_[kind] = kNever;
    }
    const std::uint8_t walk = ++walk_;
    for (int index = head_; index >= 0; index = walkNext_) {
        Slot& slot = slots_[static_cast<std::size_t>(index)];
        // The ring runs oldest to newest from the head: past the last wait made before this frame
        // come this frame's waits, then, round again, the ones this walk kept.
        if (slot.scheduledFrame >= clock.frame || slot.keptBy == walk) break;
        walkNext_ = slot.next;
        if (!(dueBy[static_cast<std::size_t>(slot.kind)] >= slot.due)) {  // written so that a wait of NaN is never due
            slot.keptBy = walk;
            Note(walked_, slot);
            continue;
        }
        // The routine stays on the ring while it runs, so that what it starts queues behind the
        // waits made before it, and it behind them once it waits again. It may also stop others,
        // which moves walkNext_ on.
        slot.state = State::Running;
        if (Step(index, clock)) {
            MoveToTail(index);
        } else {
            Unlink(index);
            End(index);
        }
    }
    walkNext_ = -1;
}

// ---- Stopping ------------------------------------------------------------------------------------

template <class Gone>
void RoutineScheduler::StopWhere(Gone gone) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.state == State::Free || slot.state == State::Stopping || !gone(owners_[i])) continue;
        if (slot.state == State::Running) slot.state = State::Stopping;  // ended when it next yields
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
