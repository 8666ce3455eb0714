#pragma once
// Owns every running routine and resumes each one when its wait is due, in the order the waits
// were scheduled. A routine ends with its body, its behaviour's destruction, or its object's
// deactivation.
#include <vector>

#include "platform/Routine.h"

class Behaviour;
class Engine;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();

    void Start(Behaviour& owner, Routine routine);
    void Suspend(Routine::Handle routine, WaitKind kind, double seconds);
    void ResumeDue();
    // Ends routines whose owner's object is no longer active in its hierarchy.
    void StopInactive();
    void StopOwnedBy(const Behaviour& owner);
    void StopAll();
    std::size_t waitingCount() const { return waiting_.size(); }

private:
    struct Entry {
        Routine::Handle routine;
        Behaviour* owner;
        WaitKind kind;
        double due;
        int scheduledFrame;
        bool live;
    };
    // A routine between its resume and its next wait (routines can start routines, hence a stack).
    struct Running {
        Routine::Handle routine;
        Behaviour* owner;
        bool waited;
        bool stopped;
        WaitKind kind;
        double due;
    };
    bool IsDue(const Entry& entry) const;
    void Run(Routine::Handle routine, Behaviour* owner);
    void Kill(Entry& entry);
    void Compact();
    void NoteWait(const Entry& entry);

    Engine& engine_;
    std::vector<Entry> waiting_;
    std::vector<Running> running_;
    bool iterating_ = false;
    // Lower bounds on the next due waits, so frames where nothing is due skip the scan.
    double earliestGameDue_;
    double earliestRealDue_;
    bool anyFrameWait_ = false;
};
