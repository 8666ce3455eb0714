#include "engine/loop/InvokeQueue.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "platform/Behaviour.h"

namespace {
constexpr double kTimeEpsilon = 1e-5;
}

void InvokeQueue::Schedule(Behaviour& target, std::string_view method, double delay, double rate, bool repeating) {
    const MethodInfo* info = target.Type().FindMethod(method);
    if (info == nullptr || info->argument != ArgumentKind::None) {
        engine_.Write(LogLevel::Warning, std::string("Trying to Invoke method: ") + target.Type().name() + "." +
                                             std::string(method) + " couldn't be called.");
        return;
    }
    pending_.push_back({&target, info, engine_.gameTime() + delay, rate, engine_.frameCount(), repeating, true});
}

bool InvokeQueue::IsPending(const Behaviour& target, std::string_view method) const {
    for (const Call& call : pending_)
        if (call.live && call.target == &target && method == call.method->name) return true;
    return false;
}

bool InvokeQueue::IsPending(const Behaviour& target) const {
    for (const Call& call : pending_)
        if (call.live && call.target == &target) return true;
    return false;
}

void InvokeQueue::Cancel(const Behaviour& target, std::string_view method) {
    for (Call& call : pending_)
        if (call.target == &target && method == call.method->name) call.live = false;
    Compact();
}

void InvokeQueue::CancelAll(const Behaviour& target) {
    for (Call& call : pending_)
        if (call.target == &target) call.live = false;
    Compact();
}

void InvokeQueue::CancelDead() {
    for (Call& call : pending_)
        if (call.target->isDestroyed()) call.live = false;
    Compact();
}

void InvokeQueue::RunDue() {
    const std::size_t count = pending_.size();
    const double now = engine_.gameTime();
    bool ran = false;
    iterating_ = true;
    for (std::size_t i = 0; i < count; ++i) {
        if (!pending_[i].live || engine_.frameCount() <= pending_[i].scheduledFrame || now + kTimeEpsilon < pending_[i].due)
            continue;
        const Call call = pending_[i];
        pending_[i].live = false;
        ran = true;
        // The next repetition is in place before the call, so the method can cancel it.
        if (call.repeating) pending_.push_back({call.target, call.method, call.due + call.rate, call.rate,
                                                engine_.frameCount(), true, true});
        if (call.target->isDestroyed()) continue;
        Behaviour* target = call.target;
        const MethodInfo* method = call.method;
        engine_.Guarded(target, method->name, [target, method] { method->invoke(*target, MethodArgument{}); });
    }
    iterating_ = false;
    if (ran) Compact();
}

void InvokeQueue::Compact() {
    if (iterating_) return;  // indices must stay put while RunDue walks the list
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](const Call& c) { return !c.live; }),
                   pending_.end());
}
