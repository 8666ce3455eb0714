#pragma once
// Delayed calls of declared methods by name, on game time, run in the order they were scheduled.
// Pending calls survive disabling and deactivation and end with their behaviour.
// Calls live in a pool with stable slots; each behaviour threads its own calls through the pool,
// so querying and cancelling cost the behaviour's own calls, not the whole queue. Scheduling resolves the
// name to its declared method through a small cache; querying and cancelling match the few calls of
// the behaviour by the declared name's pointer (or letters), and further calls by the method found.
#include <cstdint>
#include <string_view>
#include <vector>

struct MethodInfo;
class Behaviour;
class ComponentType;
class Engine;

class InvokeQueue {
public:
    explicit InvokeQueue(Engine& engine);

    void Schedule(Behaviour& target, std::string_view method, double delay, double rate, bool repeating);
    bool IsPending(const Behaviour& target, std::string_view method) const;
    bool IsPending(const Behaviour& target) const;
    void Cancel(Behaviour& target, std::string_view method);
    void CancelAll(Behaviour& target);
    // Drops the calls of behaviours that have been destroyed.
    void CancelDead();
    void RunDue();
    std::size_t pendingCount() const { return liveCount_; }

private:
    struct Call {
        Behaviour* target;
        const MethodInfo* method;
        double due;
        std::uint64_t sequence;
        float rate;  // scripts give rates as floats: kept as given, widened when added
        int scheduledFrame;
        int nextOfTarget;
        bool repeating;
        bool live;
    };
    struct DueCall {
        std::uint64_t sequence;
        int slot;
    };
    void WarnUncallable(const Behaviour& target, std::string_view method);
    void Remove(int slot);
    // Unlinks the call in `slot`, which `link` (its behaviour's list) points at, and frees the slot.
    void Unlink(int* link, int slot);
    // The argument-less or other declared method `name` of `type`, or null.
    const MethodInfo* Resolve(const ComponentType& type, std::string_view name);
    const MethodInfo* ResolveMissed(const ComponentType& type, std::string_view name, std::size_t key);
    void NoteDue(double due) { earliestDue_ = due < earliestDue_ ? due : earliestDue_; }

    struct Resolved {
        const ComponentType* type = nullptr;
        const MethodInfo* method = nullptr;
        const char* name = nullptr;  // the method's declared name, kept here to spare a load per hit
        std::size_t length = 0;
    };
    static constexpr std::size_t kResolvedSlots = 64;
    Resolved resolved_[kResolvedSlots];
    // A lower bound on the due times of pending calls: frames before it skip the scan.
    double earliestDue_ = 1e300;

    Engine& engine_;
    std::vector<Call> pool_;
    std::vector<int> freeSlots_;
    std::vector<DueCall> due_;
    std::uint64_t nextSequence_ = 1;
    std::size_t liveCount_ = 0;
};
