#include "engine/loop/InvokeQueue.h"

#include <algorithm>
#include <functional>

#include "engine/loop/Engine.h"
#include "platform/Behaviour.h"

namespace {
constexpr double kTimeEpsilon = 1e-5;

// Method names are short: a plain loop beats a library call.
inline bool SameLetters(const char* known, std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i)
        if (known[i] != name[i]) return false;
    return true;
}

// Whether `name` is the declared name `known` (the whole of it). The name a script passes is usually
// the very literal its type declared, since the linker merges equal literals.
inline bool IsNamed(const char* known, std::string_view name) {
    return (known == name.data() || SameLetters(known, name)) && known[name.size()] == '\0';
}
}

InvokeQueue::InvokeQueue(Engine& engine) : engine_(engine) {
    pool_.reserve(1024);
    freeSlots_.reserve(1024);
    due_.reserve(1024);
}

// Scripts name the same few methods over and over: a direct-mapped cache by type and name spares the
// walk over the type's method table. A hit still checks the name's letters, so a reused buffer holding
// another name cannot match.
inline const MethodInfo* InvokeQueue::Resolve(const ComponentType& type, std::string_view name) {
    const std::size_t key = (std::hash<const void*>{}(&type) ^ (name.size() * 0x9e3779b97f4a7c15ull) ^
                             (name.empty() ? 0u : static_cast<unsigned char>(name.back()) * 31u)) %
                            kResolvedSlots;
    const Resolved& entry = resolved_[key];
    if (entry.type == &type && entry.length == name.size() &&
        (entry.name == name.data() || SameLetters(entry.name, name)))
        return entry.method;
    return ResolveMissed(type, name, key);
}

__attribute__((noinline)) const MethodInfo* InvokeQueue::ResolveMissed(const ComponentType& type, std::string_view name,
                                                                       std::size_t key) {
    const MethodInfo* method = type.FindMethod(name);
    if (method != nullptr) resolved_[key] = {&type, method, method->name, name.size()};
    return method;
}

__attribute__((noinline, cold)) void InvokeQueue::WarnUncallable(const Behaviour& target, std::string_view method) {
    engine_.Write(LogLevel::Warning, std::string("Trying to Invoke method: ") + target.Type().name() + "." +
                                         std::string(method) + " couldn't be called.");
}

void InvokeQueue::Schedule(Behaviour& target, std::string_view method, double delay, double rate, bool repeating) {
    const MethodInfo* info = Resolve(target.Type(), method);
    if (info == nullptr || info->argument != ArgumentKind::None) return WarnUncallable(target, method);
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(pool_.size());
        pool_.push_back({});
    }
    const double due = engine_.gameTime() + delay;
    pool_[static_cast<std::size_t>(slot)] = {&target,           info, due, nextSequence_++, static_cast<float>(rate),
                                             engine_.frameCount(), target.firstInvoke_, repeating, true};
    target.firstInvoke_ = slot;
    ++liveCount_;
    NoteDue(due);
}

// A behaviour has few pending calls: matching their names on the spot beats resolving the name first.
bool InvokeQueue::IsPending(const Behaviour& target, std::string_view method) const {
    for (int slot = target.firstInvoke_; slot >= 0; slot = pool_[static_cast<std::size_t>(slot)].nextOfTarget)
        if (IsNamed(pool_[static_cast<std::size_t>(slot)].method->name, method)) return true;
    return false;
}

bool InvokeQueue::IsPending(const Behaviour& target) const { return target.firstInvoke_ >= 0; }

void InvokeQueue::Remove(int slot) {
    int* link = &pool_[static_cast<std::size_t>(slot)].target->firstInvoke_;
    while (*link != slot) link = &pool_[static_cast<std::size_t>(*link)].nextOfTarget;
    Unlink(link, slot);
}

inline void InvokeQueue::Unlink(int* link, int slot) {
    Call& call = pool_[static_cast<std::size_t>(slot)];
    *link = call.nextOfTarget;
    call.live = false;
    freeSlots_.push_back(slot);
    --liveCount_;
}

void InvokeQueue::Cancel(Behaviour& target, std::string_view method) {
    // Once one call matches, the rest are matched by its resolved method alone.
    const MethodInfo* matched = nullptr;
    for (int* link = &target.firstInvoke_; *link >= 0;) {
        const int slot = *link;
        Call& call = pool_[static_cast<std::size_t>(slot)];
        if (call.method == matched || (matched == nullptr && IsNamed(call.method->name, method))) {
            matched = call.method;
            Unlink(link, slot);  // the link now holds the next call
        } else {
            link = &call.nextOfTarget;
        }
    }
}

void InvokeQueue::CancelAll(Behaviour& target) {
    while (target.firstInvoke_ >= 0) Remove(target.firstInvoke_);
}

void InvokeQueue::CancelDead() {
    if (liveCount_ == 0) return;
    for (std::size_t slot = 0; slot < pool_.size(); ++slot)
        if (pool_[slot].live && pool_[slot].target->isDestroyed()) CancelAll(*pool_[slot].target);
}

void InvokeQueue::RunDue() {
    const double now = engine_.gameTime();
    if (liveCount_ == 0 || now + kTimeEpsilon < earliestDue_) return;
    const int frame = engine_.frameCount();
    due_.clear();
    earliestDue_ = 1e300;
    for (std::size_t slot = 0; slot < pool_.size(); ++slot) {
        const Call& call = pool_[slot];
        if (!call.live) continue;
        if (frame > call.scheduledFrame && now + kTimeEpsilon >= call.due)
            due_.push_back({call.sequence, static_cast<int>(slot)});
        else
            NoteDue(call.due);
    }
    std::sort(due_.begin(), due_.end(), [](const DueCall& a, const DueCall& b) { return a.sequence < b.sequence; });
    for (const DueCall& due : due_) {
        Call& call = pool_[static_cast<std::size_t>(due.slot)];
        // An earlier call this frame may have cancelled this one (and its slot been reused).
        if (!call.live || call.sequence != due.sequence) continue;
        Behaviour* target = call.target;
        const MethodInfo* method = call.method;
        // The next repetition is in place before the call, so the method can cancel it.
        if (call.repeating) {
            call.due += call.rate;
            call.sequence = nextSequence_++;
            call.scheduledFrame = frame;
            NoteDue(call.due);
        } else {
            Remove(due.slot);
        }
        if (target->isDestroyed()) continue;
        engine_.Guarded(target, method->name, [target, method] { method->invoke(*target, MethodArgument{}); });
    }
}

// The two calls scripts make most live beside the queue, so the queue's code inlines into them.
void Behaviour::Invoke(std::string_view method, float delay) {
    if (Engine* engine = Engine::Current()) engine->invokes().Schedule(*this, method, delay, 0, false);
}

void Behaviour::CancelInvoke(std::string_view method) {
    if (Engine* engine = Engine::Current()) engine->invokes().Cancel(*this, method);
}
