/*
 * Keeps delayed and repeating calls to behaviour methods and runs them once game time reaches
 * them. Each call sits in a reusable pool slot that is also linked into its target's own list,
 * starting at firstInvoke_, so queries and cancels for one behaviour skip everyone else's calls.
 * RunDue first gathers the due calls and then runs them, which lets the methods schedule and
 * cancel freely meanwhile. Because slots are reused, the sequence number identifies a call, not
 * its slot.
 */
#include "engine/loop/InvokeQueue.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "platform/Behaviour.h"

namespace {
// Absorbs rounding in the accumulated clock: a call due at 1.0 still runs when the clock reads
// 0.999995.
constexpr double kTimeEpsilon = 1e-5;
}

InvokeQueue::InvokeQueue(Engine& engine) : engine_(engine) {
    pool_.reserve(1024);
    freeSlots_.reserve(1024);
    due_.reserve(1024);
}

void InvokeQueue::Schedule(Behaviour& target, std::string_view method, double delay, double rate, bool repeating) {
    const MethodInfo* info = target.Type().FindMethod(method);
    if (info == nullptr || info->argument != ArgumentKind::None) {
        engine_.Write(LogLevel::Warning, std::string("Trying to Invoke method: ") + target.Type().name() + "." +
                                             std::string(method) + " couldn't be called.");
        return;
    }
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(pool_.size());
        pool_.push_back({});
    }
    // The old list head becomes this call's next link, so the newest call comes first in its
    // target's list.
    pool_[static_cast<std::size_t>(slot)] = {&target, info, engine_.gameTime() + delay, rate, nextSequence_++,
                                             engine_.frameCount(), target.firstInvoke_, repeating, true};
    target.firstInvoke_ = slot;
    ++liveCount_;
}

bool InvokeQueue::IsPending(const Behaviour& target, std::string_view method) const {
    for (int slot = target.firstInvoke_; slot >= 0; slot = pool_[static_cast<std::size_t>(slot)].nextOfTarget)
        if (method == pool_[static_cast<std::size_t>(slot)].method->name) return true;
    return false;
}

bool InvokeQueue::IsPending(const Behaviour& target) const { return target.firstInvoke_ >= 0; }

// Walks pointers to links, so removing the head needs no special case. The slot must be live, or
// the walk would never find it.
void InvokeQueue::Remove(int slot) {
    Call& call = pool_[static_cast<std::size_t>(slot)];
    int* link = &call.target->firstInvoke_;
    while (*link != slot) link = &pool_[static_cast<std::size_t>(*link)].nextOfTarget;
    *link = call.nextOfTarget;
    call.live = false;
    freeSlots_.push_back(slot);
    --liveCount_;
}

void InvokeQueue::Cancel(Behaviour& target, std::string_view method) {
    for (int slot = target.firstInvoke_; slot >= 0;) {
        const int next = pool_[static_cast<std::size_t>(slot)].nextOfTarget;
        if (method == pool_[static_cast<std::size_t>(slot)].method->name) Remove(slot);
        slot = next;
    }
}

void InvokeQueue::CancelAll(Behaviour& target) {
    while (target.firstInvoke_ >= 0) Remove(target.firstInvoke_);
}

// Reads each target through its pointer, so it must run before destroyed behaviours are freed.
void InvokeQueue::CancelDead() {
    if (liveCount_ == 0) return;
    for (std::size_t slot = 0; slot < pool_.size(); ++slot)
        if (pool_[slot].live && pool_[slot].target->isDestroyed()) CancelAll(*pool_[slot].target);
}

void InvokeQueue::RunDue() {
    if (liveCount_ == 0) return;
    const double now = engine_.gameTime();
    const int frame = engine_.frameCount();
    due_.clear();
    for (std::size_t slot = 0; slot < pool_.size(); ++slot) {
        const Call& call = pool_[slot];
        // The frame test makes even a zero delay wait for a later frame.
        if (call.live && frame > call.scheduledFrame && now + kTimeEpsilon >= call.due)
            due_.push_back({call.sequence, static_cast<int>(slot)});
    }
    // Calls run in scheduling order, not by due time.
    std::sort(due_.begin(), due_.end(), [](const DueCall& a, const DueCall& b) { return a.sequence < b.sequence; });
    for (const DueCall& due : due_) {
        Call& call = pool_[static_cast<std::size_t>(due.slot)];
        // An earlier call this frame may have cancelled this one (and its slot been reused).
        if (!call.live || call.sequence != due.sequence) continue;
        // Copied out because the method may schedule calls and grow the pool, which would
        // invalidate the reference.
        Behaviour* target = call.target;
        const MethodInfo* method = call.method;
        // The next repetition is in place before the call, so the method can cancel it.
        if (call.repeating) {
            // Steps from the previous due time, not from now, so lateness does not add up: due 1.0
            // at rate 0.5, run at 1.2, is next due at 1.5.
            call.due += call.rate;
            call.sequence = nextSequence_++;
            call.scheduledFrame = frame;
        } else {
            Remove(due.slot);
        }
        if (target->isDestroyed()) continue;
        engine_.Guarded(target, method->name, [target, method] { method->invoke(*target, MethodArgument{}); });
    }
}
