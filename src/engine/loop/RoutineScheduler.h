#pragma once
// Owns every running routine and resumes each one when its wait is due, in the order the waits
// were scheduled. A routine ends with its body, its behaviour's destruction, or its object's
// deactivation.
// Routines live in a pool of stable slots threaded on a ring in the order their waits were made,
// the head being the oldest wait. A resume leaves the routine in its slot and on the ring: one that
// waits again from the head only moves the head on, which makes it the newest, so a frame where
// every routine resumes touches no links at all.
#include <cstdint>
#include <vector>

#include "platform/Routine.h"

class Behaviour;
class Engine;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();

    void Start(Behaviour& owner, Routine routine);
    void ResumeDue();
    // Ends routines whose owner's object is no longer active in its hierarchy.
    void StopInactive();
    void StopOwnedBy(const Behaviour& owner);
    void StopAll();
    // Counted on demand: only diagnostics ask.
    std::size_t waitingCount() const;

private:
    // A running routine whose owner went away is Stopping: it ends once it yields.
    enum class State : std::uint8_t { Free, Running, Stopping, Waiting };
    static constexpr std::size_t kKinds = 3;  // per wait kind: WaitKind's values index these arrays
    // What the walk visits, kept to half a cache line; the owners sit apart, read only when stopping.
    struct Slot {
        Routine::Handle routine;
        double due = 0;  // on the kind's clock; a next-frame wait is due at any time
        int scheduledFrame = 0;
        int previous = -1;  // neighbours on the ring
        int next = -1;
        WaitKind kind = WaitKind::NextFrame;
        State state = State::Free;
        std::uint8_t keptBy = 0;  // the walk that last left this wait on the ring
    };
    // The frame and each wait kind's clock, fixed for the whole routine phase.
    struct Clock {
        int frame;
        double now[kKinds];
    };
    Clock Now() const;
    int Acquire(Behaviour* owner, Routine::Handle routine);
    void Release(int index);
    bool Step(int index, const Clock& clock);
    __attribute__((noinline)) void End(int index);
    void Link(int index);
    void Unlink(int index);
    void MoveToTail(int index);
    void Kill(int index);
    template <class Gone>
    void StopWhere(Gone gone);
    // Lowers `bounds` to the slot's due time on its clock.
    static void Note(double* bounds, const Slot& slot) {
        double& bound = bounds[static_cast<std::size_t>(slot.kind)];
        if (slot.due < bound) bound = slot.due;
    }

    Engine& engine_;
    std::vector<Slot> slots_;
    std::vector<Behaviour*> owners_;  // by slot
    std::vector<int> freeSlots_;
    int head_ = -1;      // the oldest wait; its previous is the newest
    int walkNext_ = -1;  // the next slot ResumeDue visits (moved on when that slot is unlinked)
    std::uint8_t walk_ = 0;  // numbers the walks, so a walk knows when it has come round to what it kept
    // Lower bounds on the due waits per kind, so frames where nothing is due skip the walk:
    // `linked_` covers waits made since the last walk began, `walked_` those the walk saw and left.
    double linked_[kKinds];
    double walked_[kKinds];
};
