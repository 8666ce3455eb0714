#pragma once
// Delayed calls of declared methods by name, on game time, in the order they were scheduled.
// Pending calls survive disabling and deactivation and end with their behaviour.
#include <string_view>
#include <vector>

struct MethodInfo;
class Behaviour;
class Engine;

class InvokeQueue {
public:
    explicit InvokeQueue(Engine& engine) : engine_(engine) { pending_.reserve(1024); }

    void Schedule(Behaviour& target, std::string_view method, double delay, double rate, bool repeating);
    bool IsPending(const Behaviour& target, std::string_view method) const;
    bool IsPending(const Behaviour& target) const;
    void Cancel(const Behaviour& target, std::string_view method);
    void CancelAll(const Behaviour& target);
    // Drops the calls of behaviours that have been destroyed.
    void CancelDead();
    void RunDue();
    std::size_t pendingCount() const { return pending_.size(); }

private:
    struct Call {
        Behaviour* target;
        const MethodInfo* method;
        double due;
        double rate;
        int scheduledFrame;
        bool repeating;
        bool live;
    };
    void Compact();

    Engine& engine_;
    std::vector<Call> pending_;
    bool iterating_ = false;
};
