#pragma once
// Owns every running routine and resumes each one when its wait is due, in the order the waits
// were scheduled. A routine ends with its body, its behaviour's destruction, or its object's
// deactivation.
// Routines live in a pool of stable slots threaded on a list in the order their waits were made. A
// resume leaves the routine in its slot: a routine that waits again is only relinked at the tail, so
// the frame never copies routines around or compacts the list.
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
    std::size_t waitingCount() const { return waitingCount_; }

private:
    enum class State : std::uint8_t { Free, Running, Waiting };
    struct Slot {
        Routine::Handle routine;
        Behaviour* owner = nullptr;
        double due = 0;
        int scheduledFrame = 0;
        int previous = -1;  // neighbours on the wait list
        int next = -1;
        WaitKind kind = WaitKind::NextFrame;
        State state = State::Free;
        bool stopped = false;  // the running body's owner went away: end it once it yields
    };
    // Lower bounds on the due waits, so frames where nothing is due skip the walk.
    struct Bounds {
        double game;
        double real;
        bool anyFrame;
        void Note(const Slot& slot);
        void Merge(const Bounds& other);
    };
    bool IsDue(const Slot& slot, int frame, double gameTime, double realTime) const;
    int Acquire(Behaviour* owner, Routine::Handle routine);
    void Release(int index);
    void Run(int index);
    __attribute__((noinline)) void End(int index);
    void Link(int index);
    void Unlink(int index);
    void Kill(int index);
    template <class Gone>
    void StopWhere(Gone gone);

    Engine& engine_;
    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;
    int head_ = -1;
    int tail_ = -1;
    int walkNext_ = -1;     // the next slot ResumeDue visits (moved on when that slot is unlinked)
    std::size_t waitingCount_ = 0;
    // `linked_` covers waits made since the last walk began, `walked_` those the walk saw and left.
    Bounds linked_;
    Bounds walked_;
};
