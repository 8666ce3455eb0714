#pragma once
// Delayed calls of declared methods by name, on game time, run in the order they were scheduled.
// Pending calls survive disabling and deactivation and end with their behaviour.
// Calls live in a pool with stable slots; each behaviour threads its own calls through the pool,
// so querying and cancelling cost the behaviour's own calls, not the whole queue. Scheduling resolves the
// name to its declared method through a small cache; querying and cancelling match the few calls of
// the behaviour by the declared name's pointer (or letters), and further calls by the method found.
#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <vector>

struct MethodInfo;
class Behaviour;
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
    __attribute__((noinline)) void CancelEach(Behaviour& target, std::string_view method);
    // Unlinks the call in `slot`, which `link` (its behaviour's list) points at, and frees the slot.
    void Unlink(int* link, int slot);
    __attribute__((noinline)) void Grow();
    __attribute__((noinline)) void ScheduleMissed(Behaviour& target, std::string_view method, double delay,
                                                  double rate, bool repeating);
    void Enqueue(Behaviour& target, const MethodInfo& method, double delay, double rate, bool repeating);
    // The argument-less declared method `name` of the target's class, or null; only the cached one, or
    // looked up in the declaration (and cached).
    const MethodInfo* CachedCallable(const Behaviour& target, std::string_view name) const;
    const MethodInfo* ResolveCallable(const Behaviour& target, std::string_view name);
    static std::size_t CacheKey(const std::type_info* type, std::string_view name);
    void NoteDue(double due) {
        if (due < earliestDue_) earliestDue_ = due;
    }

    // Keyed by the target's class as the language records it, which costs two loads where asking the
    // behaviour for its declaration costs a virtual call; every object of a class shares one declaration.
    struct Resolved {
        const std::type_info* type = nullptr;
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
    // Room for every slot of the pool, so freeing one never has to grow anything.
    std::vector<int> freeSlots_;
    std::size_t freeCount_ = 0;
    std::vector<DueCall> due_;
    std::uint64_t nextSequence_ = 1;
    std::size_t liveCount_ = 0;
};
