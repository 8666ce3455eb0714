#include "engine/services/TweenSystem.h"

#include <cmath>
#include <limits>

#include "engine/loop/Engine.h"
#include "engine/services/TweenCurves.h"
#include "engine/services/TweenShakePath.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Image.h"

namespace {
TweenSystem* g_tweens = nullptr;
constexpr double kSkippedStep = 1e-6;
// A tween of d seconds completes in the frame its clock reaches d, despite rounding in the sum of steps.
constexpr double kEndTolerance = 1e-6;
constexpr std::size_t kInitialTweens = 256;

float ShortestTurn(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta <= -180) delta += 360;
    return delta;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
Transform& TransformOf(SceneEntity& target) { return static_cast<GameObject&>(target).transform(); }
Image& ImageOf(SceneEntity& target) { return static_cast<Image&>(target); }
}  // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(engine), serial_(detail::g_entities ? detail::g_entities->serial : 0) {
    running_.reserve(kInitialTweens);
    entries_.reserve(kInitialTweens);
    freeEntries_.reserve(kInitialTweens);
    shakePaths_.reserve(kInitialTweens);
    freeShakePaths_.reserve(kInitialTweens);
}

TweenSystem::~TweenSystem() {
    if (g_tweens == this) g_tweens = nullptr;
}

TweenSystem& TweenSystem::Of(Engine& engine) {
    if (g_tweens != nullptr && &g_tweens->engine_ == &engine) return *g_tweens;
    TweenSystem* system =
        &engine.GetOrAddSystem<TweenSystem>([&engine] { return std::make_unique<TweenSystem>(engine); });
    if (&engine == Engine::Current()) g_tweens = system;
    return *system;
}

TweenSystem* TweenSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? &Of(*engine) : nullptr;
}

// ---- Handles and pools -------------------------------------------------------------------------

std::uint32_t TweenSystem::AcquireEntry() {
    if (!freeEntries_.empty()) {
        const std::uint32_t id = freeEntries_.back();
        freeEntries_.pop_back();
        return id;
    }
    entries_.emplace_back();
    return static_cast<std::uint32_t>(entries_.size() - 1);
}

void TweenSystem::Release(Running& running) {
    Entry& entry = entries_[running.id];
    running.live = false;
    entry.active = false;
    if (running.kind == TweenKind::Shake) freeShakePaths_.push_back(entry.shakePath);
    entry.onUpdate = {};
    entry.onComplete = {};
    if (++entry.generation == 0) entry.generation = 1;
    freeEntries_.push_back(running.id);
    --activeCount_;
    dirty_ = true;
}

TweenSystem::Running* TweenSystem::Find(const Tween& tween) {
    if (tween.generation() == 0 || tween.serial() != serial_ || tween.slot() >= entries_.size()) return nullptr;
    const Entry& entry = entries_[tween.slot()];
    return entry.active && entry.generation == tween.generation() ? &running_[entry.running] : nullptr;
}

const TweenSystem::Running* TweenSystem::Find(const Tween& tween) const {
    return const_cast<TweenSystem*>(this)->Find(tween);
}

// The target straight from the entity table: what a handle does, without keeping one per tween.
SceneEntity* TweenSystem::TargetOf(const Running& running) const {
    const detail::EntityTable* table = detail::g_entities;
    if (table == nullptr || table->serial != serial_ || running.entityIndex >= table->slots.size()) return nullptr;
    const detail::EntitySlot& slot = table->slots[running.entityIndex];
    return slot.generation == running.entityGeneration ? slot.entity : nullptr;
}

void TweenSystem::Retime(Running& running, const Entry& entry) {
    running.perSecond = entry.duration > 0 ? 1.0f / entry.duration : 0.0f;
    // A tween of no length completes at its first update, looping or not.
    if (entry.duration <= 0) running.endTime = -1;
    else if (entry.loops < 0) running.endTime = std::numeric_limits<double>::infinity();
    else running.endTime = static_cast<double>(entry.duration) * entry.loops - kEndTolerance;
}

// Drops finished tweens from the running list, keeping creation order.
void TweenSystem::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (!running_[i].live) continue;
        if (kept != i) running_[kept] = running_[i];
        entries_[running_[kept].id].running = static_cast<std::uint32_t>(kept);
        ++kept;
    }
    running_.resize(kept);
    dirty_ = false;
}

// ---- Starting and settings -----------------------------------------------------------------------

Tween TweenSystem::Start(TweenKind kind, SceneEntity& target, Vector3 end, float duration) {
    const std::uint32_t id = AcquireEntry();
    Entry& entry = entries_[id];
    const std::uint32_t generation = entry.generation;
    entry = Entry{};
    entry.generation = generation;
    entry.active = true;
    entry.duration = duration > 0 ? duration : 0;
    entry.running = static_cast<std::uint32_t>(running_.size());

    Running& running = running_.emplace_back();
    running.target = target.slotGeneration != 0 ? &target : nullptr;  // an unregistered target is dropped
    running.entityIndex = target.slotIndex;
    running.entityGeneration = target.slotGeneration;
    running.id = id;
    running.kind = kind;
    running.to = end;
    Retime(running, entry);
    // Made before this frame's tween phase: first update this frame; during or after it: next frame.
    const int frame = engine_.frameCount();
    running.firstFrame = lastPhaseFrame_ == frame ? frame + 1 : frame;
    ++activeCount_;
    return Tween(id, generation, serial_);
}

Tween TweenSystem::StartShake(SceneEntity& target, float duration, const TweenShake& shake) {
    Tween tween = Start(TweenKind::Shake, target, Vector3{}, duration);
    Entry& entry = entries_[tween.slot()];
    entry.shake = shake;
    if (freeShakePaths_.empty()) {
        entry.shakePath = static_cast<std::uint32_t>(shakePaths_.size());
        shakePaths_.emplace_back();
    } else {
        entry.shakePath = freeShakePaths_.back();
        freeShakePaths_.pop_back();
    }
    return tween;
}

void TweenSystem::SetEase(const Tween& tween, Ease ease, float overshoot, float /*period*/) {
    if (Running* running = Find(tween)) {
        running->ease = ease == Ease::Unset ? Tweens::kDefaultEase : ease;
        running->overshoot = overshoot;
    }
}

void TweenSystem::SetLoops(const Tween& tween, int loops, LoopType type) {
    if (Running* running = Find(tween)) {
        Entry& entry = entries_[tween.slot()];
        entry.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        running->yoyo = type == LoopType::Yoyo;
        Retime(*running, entry);
    }
}

void TweenSystem::SetRealTime(const Tween& tween, bool realTime) {
    if (Running* running = Find(tween)) running->realTime = realTime;
}

void TweenSystem::SetOnUpdate(const Tween& tween, Delegate<void()> callback) {
    if (Running* running = Find(tween)) {
        entries_[tween.slot()].onUpdate = callback;
        running->hasUpdate = static_cast<bool>(callback);
    }
}

void TweenSystem::SetOnComplete(const Tween& tween, Delegate<void()> callback) {
    if (Running* running = Find(tween)) {
        entries_[tween.slot()].onComplete = callback;
        running->hasComplete = static_cast<bool>(callback);
    }
}

bool TweenSystem::IsActive(const Tween& tween) const { return Find(tween) != nullptr; }

float TweenSystem::Elapsed(const Tween& tween) const {
    const Running* running = Find(tween);
    return running ? static_cast<float>(running->elapsed) : 0.0f;
}

void TweenSystem::Kill(const Tween& tween, bool complete) {
    Running* running = Find(tween);
    if (running == nullptr) return;
    const Entry& entry = entries_[tween.slot()];
    if (!complete || entry.loops < 0 || TargetOf(*running) == nullptr) {
        Release(*running);
        return;
    }
    running->elapsed = static_cast<double>(entry.duration) * entry.loops;
    Update(*running, TargetOf(*running), 0);
}

int TweenSystem::KillTarget(const SceneEntity& target) {
    int killed = 0;
    for (Running& running : running_)
        if (running.live && running.entityIndex == target.slotIndex && running.entityGeneration == target.slotGeneration &&
            target.slotGeneration != 0) {
            Release(running);
            ++killed;
        }
    return killed;
}

// ---- The tween phase -----------------------------------------------------------------------------

void TweenSystem::OnTweens(Engine& engine) {
    const int frame = engine.frameCount();
    lastPhaseFrame_ = frame;
    if (dirty_) Compact();
    const double gameStep = engine.scaledStep();
    const double realStep = engine.realStep();
    // Tweens started by callbacks during the phase are appended behind `count` and wait a frame.
    const std::size_t count = running_.size();
    const detail::EntityTable* table = detail::g_entities;
    if (table != nullptr && table->serial != serial_) table = nullptr;
    // After a release, every target is checked once; until the next one, the kept pointers are good.
    if (table == nullptr || table->releases != checkedReleases_) {
        for (Running& running : running_)
            if (running.live) running.target = Checked(table, running);
        if (table != nullptr) checkedReleases_ = table->releases;
    }
    // Targets are scattered through memory: ask for the one a few tweens ahead while this one runs.
    constexpr std::size_t kAhead = 8;
    bool trusted = table != nullptr;
    callbackRan_ = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) PrefetchTarget(running_[i + kAhead]);
        Running& running = running_[i];
        if (!running.live || running.firstFrame > frame) continue;
        const double step = running.realTime ? realStep : gameStep;
        if (step < kSkippedStep) continue;
        // A callback may have destroyed objects (a scene switch): from then on each target is looked up.
        if (callbackRan_) {
            callbackRan_ = false;
            trusted = table != nullptr && table->releases == checkedReleases_;
        }
        Update(running, trusted ? running.target : Checked(table, running), step);
    }
    if (dirty_) Compact();
}

// Asks for the lines holding what the tween writes, which need not be the line the object starts on: a
// transform sits deep inside its object, an image's colour and fill behind its component header.
inline void TweenSystem::PrefetchTarget(const Running& running) const {
    if (running.target == nullptr) return;
    const bool image = running.kind == TweenKind::Fade || running.kind == TweenKind::Fill;
    const char* hot = image ? reinterpret_cast<const char*>(&ImageOf(*running.target)) + 16
                            : reinterpret_cast<const char*>(&TransformOf(*running.target));
    __builtin_prefetch(hot, 1);
    __builtin_prefetch(hot + 47, 1);
}

// The target straight from the entity table (the slots are read afresh: a callback may have made
// objects and so moved them); null when it has gone.
SceneEntity* TweenSystem::Checked(const detail::EntityTable* table, Running& running) const {
    if (table == nullptr || running.entityIndex >= table->slots.size()) return nullptr;
    const detail::EntitySlot& slot = table->slots[running.entityIndex];
    return slot.generation == running.entityGeneration ? slot.entity : nullptr;
}

// Advances one tween by `step`, writes its value and runs its callbacks.
__attribute__((always_inline)) inline void TweenSystem::Update(Running& running, SceneEntity* target, double step) {
    if (target == nullptr) {  // the target died: dropped without its completion
        Release(running);
        return;
    }
    if (!running.started) Begin(running, *target);
    const bool done = Move(running, *target, step);
    if (done || running.hasUpdate) AfterMove(running, done);
}

// The clock and the value: the part every tween runs every frame.
__attribute__((always_inline)) inline bool TweenSystem::Move(Running& running, SceneEntity& target, double step) {
    running.elapsed += step;
    const bool done = running.elapsed >= running.endTime;
    const double legs = running.elapsed * running.perSecond;
    long leg = 0;
    float u = static_cast<float>(legs);
    if (done || !(legs < 1)) u = Leg(running, done, legs, leg);  // past the first leg, or an instant tween
    // The way back of a yoyo is the forward leg played backwards in time.
    if (running.yoyo && (leg & 1) != 0) u = 1 - u;
    Apply(running, target, tween_curves::EvaluateUnit(running.ease, u, running.overshoot), u);
    return done;
}

// Where in its legs a tween is once past the first: the leg index and the fraction into it.
__attribute__((noinline)) float TweenSystem::Leg(Running& running, bool done, double legs, long& leg) {
    if (done) {
        const int loops = entries_[running.id].loops;
        leg = loops > 0 ? loops - 1 : 0;
        return 1;
    }
    leg = static_cast<long>(legs);  // legs >= 0: truncation is floor
    const float u = static_cast<float>(legs - static_cast<double>(leg));
    // Endless loops keep their clock small, an even number of legs at a time.
    if (leg >= 2 && std::isinf(running.endTime)) {
        const long laps = leg & ~1L;
        running.elapsed -= static_cast<double>(laps) / running.perSecond;
        leg -= laps;
    }
    return u;
}

// Update and completion callbacks; they may start tweens (and so move the running list) or kill
// this one, so it is looked up again by its handle after each.
__attribute__((noinline)) void TweenSystem::AfterMove(Running& running, bool done) {
    callbackRan_ = true;
    const std::uint32_t id = running.id;
    const std::uint32_t generation = entries_[id].generation;
    const auto stillThis = [&] { return entries_[id].active && entries_[id].generation == generation; };
    if (running.hasUpdate) {
        const Delegate<void()> callback = entries_[id].onUpdate;
        engine_.Guarded(nullptr, "Tween.OnUpdate", callback);
    }
    if (!done || !stillThis()) return;
    const Delegate<void()> completion = entries_[id].onComplete;
    const bool call = running_[entries_[id].running].hasComplete;
    Release(running_[entries_[id].running]);
    if (call) engine_.Guarded(nullptr, "Tween.OnComplete", completion);
}

// The start value is read at the first update, not when the tween was made.
__attribute__((noinline)) void TweenSystem::Begin(Running& running, SceneEntity& target) {
    running.started = true;
    switch (running.kind) {
        case TweenKind::LocalMove: running.from = TransformOf(target).localPosition(); break;
        case TweenKind::Scale: running.from = TransformOf(target).localScale(); break;
        case TweenKind::LocalRotate: {
            const Vector3 from = TransformOf(target).localEulerAngles();
            running.from = from;
            running.to = {from.x + ShortestTurn(from.x, running.to.x), from.y + ShortestTurn(from.y, running.to.y),
                          from.z + ShortestTurn(from.z, running.to.z)};
            break;
        }
        case TweenKind::Shake: {
            running.from = TransformOf(target).localPosition();
            const Entry& entry = entries_[running.id];
            ShakePath& path = shakePaths_[entry.shakePath];
            BuildShakePath(entry.duration, entry.shake, path.points, path.times);
            break;
        }
        case TweenKind::Fade: running.from.x = ImageOf(target).alpha(); break;
        case TweenKind::Fill: running.from.x = ImageOf(target).fillAmount(); break;
    }
}

// A shake's timing is its path's (linear between points, whatever the ease).
__attribute__((always_inline)) inline void TweenSystem::Apply(Running& running, SceneEntity& target, float eased, float linear) {
    switch (running.kind) {
        case TweenKind::LocalMove: TransformOf(target).SetLocalPosition(Lerp(running.from, running.to, eased)); break;
        case TweenKind::Scale: TransformOf(target).SetLocalScale(Lerp(running.from, running.to, eased)); break;
        case TweenKind::LocalRotate: TransformOf(target).SetLocalEulerAngles(Lerp(running.from, running.to, eased)); break;
        case TweenKind::Shake: {
            const ShakePath& path = shakePaths_[entries_[running.id].shakePath];
            TransformOf(target).SetLocalPosition(running.from + SampleShakePath(path.points, path.times, linear));
            break;
        }
        case TweenKind::Fade: ImageOf(target).SetAlpha(running.from.x + (running.to.x - running.from.x) * eased); break;
        case TweenKind::Fill: ImageOf(target).SetFillAmount(running.from.x + (running.to.x - running.from.x) * eased); break;
    }
}
