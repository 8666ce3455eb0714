#include "engine/services/TweenSystem.h"

#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/services/TweenShakePath.h"
#include "platform/GameObject.h"
#include "platform/Image.h"

namespace {
TweenSystem* g_tweens = nullptr;
constexpr double kSkippedStep = 1e-6;
// A tween of d seconds completes in the frame its clock reaches d, despite rounding in the sum of steps.
constexpr double kEndTolerance = 1e-6;
constexpr std::size_t kInitialSlots = 256;

float ShortestTurn(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta <= -180) delta += 360;
    return delta;
}

Transform& TransformOf(SceneEntity& target) { return static_cast<GameObject&>(target).transform(); }
Image& ImageOf(SceneEntity& target) { return static_cast<Image&>(target); }
}  // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(engine), serial_(detail::g_entities ? detail::g_entities->serial : 0) {
    slots_.reserve(kInitialSlots);
    onUpdate_.reserve(kInitialSlots);
    onComplete_.reserve(kInitialSlots);
    shakePaths_.reserve(kInitialSlots);
    freeShakePaths_.reserve(kInitialSlots);
    freeSlots_.reserve(kInitialSlots);
    order_.reserve(kInitialSlots);
}

TweenSystem::~TweenSystem() {
    if (g_tweens == this) g_tweens = nullptr;
}

TweenSystem& TweenSystem::Of(Engine& engine) {
    if (g_tweens != nullptr && &g_tweens->engine_ == &engine) return *g_tweens;
    TweenSystem* system = engine.GetSystem<TweenSystem>();
    if (system == nullptr) system = &engine.AddSystem(std::make_unique<TweenSystem>(engine));
    if (&engine == Engine::Current()) g_tweens = system;
    return *system;
}

TweenSystem* TweenSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? &Of(*engine) : nullptr;
}

// ---- Pool --------------------------------------------------------------------------------------

std::uint32_t TweenSystem::Acquire() {
    if (!freeSlots_.empty()) {
        const std::uint32_t index = freeSlots_.back();
        freeSlots_.pop_back();
        return index;
    }
    slots_.emplace_back();
    onUpdate_.emplace_back();
    onComplete_.emplace_back();
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

void TweenSystem::Release(std::uint32_t index) {
    Slot& slot = slots_[index];
    slot.active = false;
    if (slot.kind == TweenKind::Shake) freeShakePaths_.push_back(slot.shakePath);
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    onUpdate_[index] = {};
    onComplete_[index] = {};
    freeSlots_.push_back(index);
    --activeCount_;
    orderDirty_ = true;
}

TweenSystem::Slot* TweenSystem::Find(const Tween& tween) {
    if (tween.generation() == 0 || tween.serial() != serial_ || tween.slot() >= slots_.size()) return nullptr;
    Slot& slot = slots_[tween.slot()];
    return slot.active && slot.generation == tween.generation() ? &slot : nullptr;
}

const TweenSystem::Slot* TweenSystem::Find(const Tween& tween) const {
    return const_cast<TweenSystem*>(this)->Find(tween);
}

// ---- Starting and settings -----------------------------------------------------------------------

Tween TweenSystem::Start(TweenKind kind, SceneEntity& target, Vector3 end, float duration) {
    const std::uint32_t index = Acquire();
    Slot& slot = slots_[index];
    const std::uint32_t generation = slot.generation;
    slot = Slot{};
    slot.generation = generation;
    slot.target = Handle<SceneEntity>(&target);
    slot.kind = kind;
    slot.to = end;
    slot.duration = duration > 0 ? duration : 0;
    slot.active = true;
    // Made before this frame's tween phase: first update this frame; during or after it: next frame.
    const int frame = engine_.frameCount();
    slot.firstFrame = lastPhaseFrame_ == frame ? frame + 1 : frame;
    order_.push_back({index, generation});
    ++activeCount_;
    return Tween(index, generation, serial_);
}

Tween TweenSystem::StartShake(SceneEntity& target, float duration, const TweenShake& shake) {
    Tween tween = Start(TweenKind::Shake, target, Vector3{}, duration);
    Slot& slot = slots_[tween.slot()];
    slot.shake = shake;
    if (freeShakePaths_.empty()) {
        slot.shakePath = static_cast<std::uint32_t>(shakePaths_.size());
        shakePaths_.emplace_back();
    } else {
        slot.shakePath = freeShakePaths_.back();
        freeShakePaths_.pop_back();
    }
    return tween;
}

void TweenSystem::SetEase(const Tween& tween, Ease ease, float overshoot, float period) {
    if (Slot* slot = Find(tween)) {
        slot->ease = ease == Ease::Unset ? Tweens::kDefaultEase : ease;
        slot->overshoot = overshoot;
        slot->period = period;
    }
}

void TweenSystem::SetLoops(const Tween& tween, int loops, LoopType type) {
    if (Slot* slot = Find(tween)) {
        slot->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        slot->yoyo = type == LoopType::Yoyo;
    }
}

void TweenSystem::SetRealTime(const Tween& tween, bool realTime) {
    if (Slot* slot = Find(tween)) slot->realTime = realTime;
}

void TweenSystem::SetOnUpdate(const Tween& tween, Delegate<void()> callback) {
    if (Slot* slot = Find(tween)) {
        onUpdate_[tween.slot()] = callback;
        slot->hasUpdate = static_cast<bool>(callback);
    }
}

void TweenSystem::SetOnComplete(const Tween& tween, Delegate<void()> callback) {
    if (Slot* slot = Find(tween)) {
        onComplete_[tween.slot()] = callback;
        slot->hasComplete = static_cast<bool>(callback);
    }
}

bool TweenSystem::IsActive(const Tween& tween) const { return Find(tween) != nullptr; }

float TweenSystem::Elapsed(const Tween& tween) const {
    const Slot* slot = Find(tween);
    return slot ? static_cast<float>(slot->elapsed) : 0.0f;
}

void TweenSystem::Kill(const Tween& tween, bool complete) {
    Slot* slot = Find(tween);
    if (slot == nullptr) return;
    SceneEntity* target = slot->target.Get();
    if (!complete || target == nullptr || slot->loops < 0) {
        Release(tween.slot());
        return;
    }
    if (!slot->started) Begin(*slot, *target);
    slot->elapsed = static_cast<double>(slot->duration) * slot->loops;
    Advance(tween.slot(), 0);
}

int TweenSystem::KillTarget(const SceneEntity& target) {
    int killed = 0;
    for (const Entry& entry : order_) {
        if (!Live(entry)) continue;
        if (slots_[entry.index].target.Get() == &target) {
            Release(entry.index);
            ++killed;
        }
    }
    return killed;
}

// ---- The tween phase -----------------------------------------------------------------------------

void TweenSystem::OnTweens(Engine& engine) {
    const int frame = engine.frameCount();
    lastPhaseFrame_ = frame;
    const double gameStep = engine.scaledStep();
    const double realStep = engine.realStep();
    // Tweens started by callbacks during the phase are appended behind `count` and wait a frame.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = order_[i];
        if (!Live(entry)) continue;
        const Slot& slot = slots_[entry.index];
        if (slot.firstFrame > frame) continue;
        const double step = slot.realTime ? realStep : gameStep;
        if (step < kSkippedStep) continue;
        Advance(entry.index, step);
    }
    if (orderDirty_) Compact();
}

// Advances one tween by `step` and writes its value; returns false once it is gone.
bool TweenSystem::Advance(std::uint32_t index, double step) {
    Slot& slot = slots_[index];
    SceneEntity* target = slot.target.Get();
    if (target == nullptr) {  // the target died: dropped without its completion
        Release(index);
        return false;
    }
    if (!slot.started) Begin(slot, *target);
    slot.elapsed += step;

    const bool endless = slot.loops < 0;
    const double duration = slot.duration;
    const bool done = !endless && slot.elapsed >= duration * slot.loops - kEndTolerance;
    double leg = 0;
    double local = duration;
    if (done) {
        leg = slot.loops - 1;
    } else if (duration > 0) {
        leg = std::floor(slot.elapsed / duration);
        local = slot.elapsed - leg * duration;
        // Endless loops keep their clock small, an even number of legs at a time.
        if (endless && leg >= 2) {
            const double laps = std::floor(leg / 2) * 2;
            slot.elapsed -= laps * duration;
            leg -= laps;
        }
    }
    // The way back of a yoyo is the forward leg played backwards in time.
    if (slot.yoyo && static_cast<long>(leg) % 2 == 1) local = duration - local;
    const float linear = duration > 0 ? static_cast<float>(local / duration) : 1.0f;
    Apply(slot, *target, Tweens::Evaluate(slot.ease, linear, slot.overshoot, slot.period), linear);

    // Callbacks may start tweens (and so move the pool) or kill this one: look the slot up again.
    const Entry self{index, slot.generation};
    if (slot.hasUpdate) {
        const Delegate<void()> callback = onUpdate_[index];
        engine_.Guarded(nullptr, "Tween.OnUpdate", callback);
    }
    if (done && Live(self)) {
        Finish(index, target);
        return false;
    }
    return true;
}

void TweenSystem::Finish(std::uint32_t index, SceneEntity* /*target*/) {
    const Delegate<void()> callback = onComplete_[index];
    const bool call = slots_[index].hasComplete;
    Release(index);
    if (call) engine_.Guarded(nullptr, "Tween.OnComplete", callback);
}

// The start value is read at the first update, not when the tween was made.
void TweenSystem::Begin(Slot& slot, SceneEntity& target) {
    slot.started = true;
    switch (slot.kind) {
        case TweenKind::LocalMove: slot.from = TransformOf(target).localPosition(); break;
        case TweenKind::Scale: slot.from = TransformOf(target).localScale(); break;
        case TweenKind::LocalRotate: {
            const Vector3 from = TransformOf(target).localEulerAngles();
            slot.from = from;
            slot.to = {from.x + ShortestTurn(from.x, slot.to.x), from.y + ShortestTurn(from.y, slot.to.y),
                       from.z + ShortestTurn(from.z, slot.to.z)};
            break;
        }
        case TweenKind::Shake: {
            slot.from = TransformOf(target).localPosition();
            ShakePath& path = shakePaths_[slot.shakePath];
            BuildShakePath(slot.duration, slot.shake, path.points, path.times);
            break;
        }
        case TweenKind::Fade: slot.from.x = ImageOf(target).alpha(); break;
        case TweenKind::Fill: slot.from.x = ImageOf(target).fillAmount(); break;
    }
}

void TweenSystem::Apply(Slot& slot, SceneEntity& target, float eased, float linear) {
    const auto lerp = [&](float a, float b) { return a + (b - a) * eased; };
    switch (slot.kind) {
        case TweenKind::LocalMove:
            TransformOf(target).SetLocalPosition(
                {lerp(slot.from.x, slot.to.x), lerp(slot.from.y, slot.to.y), lerp(slot.from.z, slot.to.z)});
            break;
        case TweenKind::Scale:
            TransformOf(target).SetLocalScale(
                {lerp(slot.from.x, slot.to.x), lerp(slot.from.y, slot.to.y), lerp(slot.from.z, slot.to.z)});
            break;
        case TweenKind::LocalRotate:
            TransformOf(target).SetLocalEulerAngles(
                {lerp(slot.from.x, slot.to.x), lerp(slot.from.y, slot.to.y), lerp(slot.from.z, slot.to.z)});
            break;
        case TweenKind::Shake: ApplyShake(slot, target, linear); break;
        case TweenKind::Fade: ImageOf(target).SetAlpha(lerp(slot.from.x, slot.to.x)); break;
        case TweenKind::Fill: ImageOf(target).SetFillAmount(lerp(slot.from.x, slot.to.x)); break;
    }
}

// A shake's timing is its path's: linear between points, whatever the ease.
void TweenSystem::ApplyShake(Slot& slot, SceneEntity& target, float linear) {
    const ShakePath& path = shakePaths_[slot.shakePath];
    TransformOf(target).SetLocalPosition(slot.from + SampleShakePath(path.points, path.times, linear));
}

bool TweenSystem::Live(const Entry& entry) const {
    const Slot& slot = slots_[entry.index];
    return slot.active && slot.generation == entry.generation;
}

void TweenSystem::Compact() {
    std::size_t kept = 0;
    for (const Entry& entry : order_)
        if (Live(entry)) order_[kept++] = entry;
    order_.resize(kept);
    orderDirty_ = false;
}
