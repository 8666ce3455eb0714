#include "engine/loop/InvokeQueue.h"

#include <algorithm>
#include <typeinfo>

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

// Scripts name the same few methods over and over: a direct-mapped cache by class and name spares the
// walk over the class's method table. A hit still checks the name's letters, so a reused buffer holding
// another name cannot match. Only callable methods are kept, so a hit needs no further check.
inline std::size_t InvokeQueue::CacheKey(const std::type_info* type, std::string_view name) {
    return ((reinterpret_cast<std::uintptr_t>(type) >> 4) + name.size() * 7 +
            (name.empty() ? 0u : static_cast<unsigned char>(name.back()))) %
           kResolvedSlots;
}

inline const MethodInfo* InvokeQueue::CachedCallable(const Behaviour& target, std::string_view name) const {
    const std::type_info* type = &typeid(target);
    const Resolved& entry = resolved_[CacheKey(type, name)];
    if (entry.type == type && entry.length == name.size() &&
        (entry.name == name.data() || SameLetters(entry.name, name)))
        return entry.method;
    return nullptr;
}

const MethodInfo* InvokeQueue::ResolveCallable(const Behaviour& target, std::string_view name) {
    const MethodInfo* method = target.Type().FindMethod(name);
    if (method == nullptr || method->argument != ArgumentKind::None) return nullptr;
    resolved_[CacheKey(&typeid(target), name)] = {&typeid(target), method, method->name, name.size()};
    return method;
}

__attribute__((noinline, cold)) void InvokeQueue::WarnUncallable(const Behaviour& target, std::string_view method) {
    engine_.Write(LogLevel::Warning, std::string("Trying to Invoke method: ") + target.Type().name() + "." +
                                         std::string(method) + " couldn't be called.");
}

// Adds a slot to the pool. The free list keeps room for the whole pool, which is what keeps
// scheduling and cancelling free of any call that might grow a vector.
void InvokeQueue::Grow() {
    pool_.push_back({});
    freeSlots_.resize(pool_.size());
    freeSlots_[freeCount_++] = static_cast<int>(pool_.size() - 1);
}

// The common case, a cached name and a free slot, makes no call, so it needs no registers saved.
void InvokeQueue::Schedule(Behaviour& target, std::string_view method, double delay, double rate, bool repeating) {
    const MethodInfo* info = CachedCallable(target, method);
    if (__builtin_expect(info == nullptr || freeCount_ == 0, 0))
        return ScheduleMissed(target, method, delay, rate, repeating);
    Enqueue(target, *info, delay, rate, repeating);
}

void InvokeQueue::ScheduleMissed(Behaviour& target, std::string_view method, double delay, double rate,
                                 bool repeating) {
    const MethodInfo* info = CachedCallable(target, method);
    if (info == nullptr) info = ResolveCallable(target, method);
    if (info == nullptr) return WarnUncallable(target, method);
    if (freeCount_ == 0) Grow();
    Enqueue(target, *info, delay, rate, repeating);
}

inline void InvokeQueue::Enqueue(Behaviour& target, const MethodInfo& method, double delay, double rate,
                                 bool repeating) {
    const int slot = freeSlots_[--freeCount_];
    const double due = engine_.gameTime() + delay;
    pool_[static_cast<std::size_t>(slot)] = {&target,           &method, due, nextSequence_++, static_cast<float>(rate),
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
    freeSlots_[freeCount_++] = slot;
    --liveCount_;
}

// Mostly a behaviour has one call pending under the literal its class declared: that case is settled
// here, with no loop, and leaves the general walk for the rest.
void InvokeQueue::Cancel(Behaviour& target, std::string_view method) {
    const int first = target.firstInvoke_;
    if (first < 0) return;
    const Call& call = pool_[static_cast<std::size_t>(first)];
    if (call.nextOfTarget >= 0 || call.method->name != method.data()) return CancelEach(target, method);
    if (call.method->name[method.size()] == '\0') Unlink(&target.firstInvoke_, first);
}

void InvokeQueue::CancelEach(Behaviour& target, std::string_view method) {
    // Once one call matches, the rest are matched by its resolved method alone. The next slot is
    // carried along rather than read back through the link just written.
    const MethodInfo* matched = nullptr;
    int* link = &target.firstInvoke_;
    for (int slot = *link; slot >= 0;) {
        Call& call = pool_[static_cast<std::size_t>(slot)];
        const int next = call.nextOfTarget;
        if (call.method == matched || (matched == nullptr && IsNamed(call.method->name, method))) {
            matched = call.method;
            Unlink(link, slot);  // the link now holds the next call
        } else {
            link = &call.nextOfTarget;
        }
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
