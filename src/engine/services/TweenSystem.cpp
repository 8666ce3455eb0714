#include "engine/services/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/loop/Engine.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Image.h"

namespace {
TweenSystem* g_tweens = nullptr;
// A tween of d seconds completes in the frame its clock reaches d, despite rounding in the sum of steps.
constexpr double kEndTolerance = 1e-6;
constexpr std::size_t kInitialTweens = 256;
constexpr double kForever = std::numeric_limits<double>::infinity();

// The first clock reading whose product with `perSecond` is not below 1, as the phase rounds it:
// below it a tween is inside its first leg. Rounding keeps the product rising with the clock.
double FirstLegEnd(double perSecond) {
    if (!(perSecond > 0)) return kForever;
    double t = 1.0 / perSecond;
    while (t * perSecond >= 1) t = std::nextafter(t, -kForever);
    while (!(t * perSecond >= 1)) t = std::nextafter(t, kForever);
    return t;
}
}  // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(engine), serial_(detail::g_entities ? detail::g_entities->serial : 0) {
    running_.reserve(kInitialTweens);
    elapsed_.reserve(kInitialTweens);
    settings_.reserve(kInitialTweens);
    runs_.reserve(kInitialTweens);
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

void TweenSystem::Release(std::size_t index) {
    Settings& settings = settings_[index];
    Entry& entry = entries_[settings.id];
    settings.live = false;
    Relimit(index);
    entry.active = false;
    if (settings.kind == TweenKind::Shake) freeShakePaths_.push_back(entry.shakePath);
    entry.onUpdate = {};
    entry.onComplete = {};
    if (++entry.generation == 0) entry.generation = 1;
    freeEntries_.push_back(settings.id);
    --activeCount_;
    firstReleased_ = std::min(firstReleased_, index);
}

std::uint32_t TweenSystem::Find(const Tween& tween) const {
    if (tween.generation() == 0 || tween.serial() != serial_ || tween.slot() >= entries_.size()) return kNone;
    const Entry& entry = entries_[tween.slot()];
    return entry.active && entry.generation == tween.generation() ? entry.running : kNone;
}

// The target straight from the entity table: what a handle does, without keeping one per tween.
SceneEntity* TweenSystem::TargetOf(const Settings& settings) const {
    const detail::EntityTable* table = detail::g_entities;
    return table != nullptr && table->serial == serial_ ? Checked(table, settings) : nullptr;
}

// The target in `table` (read afresh: making objects may have moved the slots); null when it has gone.
SceneEntity* TweenSystem::Checked(const detail::EntityTable* table, const Settings& settings) {
    if (table == nullptr || settings.entityIndex >= table->slots.size()) return nullptr;
    const detail::EntitySlot& slot = table->slots[settings.entityIndex];
    return slot.generation == settings.entityGeneration ? slot.entity : nullptr;
}

// What a tween of `kind` writes on `target`: its transform, or the image itself.
void* TweenSystem::OutOf(TweenKind kind, SceneEntity* target) const {
    if (target == nullptr) return nullptr;
    if (kind == TweenKind::Fade || kind == TweenKind::Fill) return static_cast<Image*>(target);
    return &static_cast<GameObject*>(target)->transform();
}

void TweenSystem::Retime(std::size_t index, const Entry& entry) {
    Running& running = running_[index];
    Settings& settings = settings_[index];
    running.perSecond = entry.duration > 0 ? 1.0f / entry.duration : 0.0f;
    // A tween of no length completes at its first update, looping or not.
    if (entry.duration <= 0) settings.endTime = -1;
    else if (entry.loops < 0) settings.endTime = kForever;
    else settings.endTime = static_cast<double>(entry.duration) * entry.loops - kEndTolerance;
    settings.legEnd = FirstLegEnd(running.perSecond);
    Relimit(index);
}

// After anything that decides whether the tween can take its run's short way.
void TweenSystem::Relimit(std::size_t index) {
    const Settings& s = settings_[index];
    Running& running = running_[index];
    const bool common = s.live && s.started && !s.realTime && !s.hasUpdate && !s.offRun && running.out != nullptr;
    running.limit = common ? std::min(s.endTime, s.legEnd) : -kForever;
}

// ---- Runs ----------------------------------------------------------------------------------------

// Puts the tween at `index`, the last one, at the end of the runs.
void TweenSystem::Append(std::size_t index, std::uint8_t loop) {
    const auto at = static_cast<std::uint32_t>(index);
    if (!runs_.empty() && runs_.back().end == at && runs_.back().loop == loop) ++runs_.back().end;
    else runs_.push_back(Run{at, at + 1, loop});
}

// After an ease change. The newest tween, the one a chained SetEase is about, moves to a run of its
// own; any other tween takes the general way until the runs are laid out again before the next phase.
// A phase under way walks the runs of the tweens it updates, so those stay as they are; one made during
// the phase is not among them.
void TweenSystem::Refit(std::size_t index) {
    const Settings& settings = settings_[index];
    const std::uint8_t loop = LoopOf(settings.kind, settings.ease);
    Run& last = runs_.back();
    if (index < phaseCount_ || index + 1 != running_.size() || last.end != index + 1) {
        settings_[index].offRun = true;
        Relimit(index);
        relayRuns_ = true;
        return;
    }
    if (last.loop == loop) return;
    if (last.begin + 1 == last.end) runs_.pop_back();
    else --last.end;
    Append(index, loop);
}

// Drops finished tweens from the running list, keeping creation order, and lays the runs out again
// from the first tween that moved.
void TweenSystem::Compact() {
    std::size_t from = relayRuns_ ? 0 : std::min(firstReleased_, running_.size());
    std::size_t kept = from;
    for (std::size_t i = from; i < running_.size(); ++i) {
        if (!settings_[i].live) continue;
        if (kept != i) {
            running_[kept] = running_[i];
            elapsed_[kept] = elapsed_[i];
            settings_[kept] = settings_[i];
        }
        entries_[settings_[kept].id].running = static_cast<std::uint32_t>(kept);
        ++kept;
    }
    running_.resize(kept);
    elapsed_.resize(kept);
    settings_.resize(kept);
    while (!runs_.empty() && runs_.back().begin >= from) runs_.pop_back();
    if (!runs_.empty()) runs_.back().end = static_cast<std::uint32_t>(from);
    for (std::size_t i = from; i < kept; ++i) {
        if (settings_[i].offRun) {
            settings_[i].offRun = false;
            Relimit(i);
        }
        Append(i, LoopOf(settings_[i].kind, settings_[i].ease));
    }
    firstReleased_ = ~std::size_t{0};
    relayRuns_ = false;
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
    const std::size_t index = running_.size();
    entry.running = static_cast<std::uint32_t>(index);

    Running& running = running_.emplace_back();
    elapsed_.push_back(0);
    running.out = target.slotGeneration != 0 ? OutOf(kind, &target) : nullptr;  // an unregistered target is dropped
    running.delta = end;
    Settings& settings = settings_.emplace_back();
    settings.entityIndex = target.slotIndex;
    settings.entityGeneration = target.slotGeneration;
    settings.id = id;
    settings.kind = kind;
    // Made before this frame's tween phase: first update this frame; during or after it: next frame.
    const int frame = engine_.frameCount();
    settings.firstFrame = lastPhaseFrame_ == frame ? frame + 1 : frame;
    Retime(index, entry);
    // A run per tween at most: the runs never grow past what the tweens have already reserved.
    if (runs_.capacity() < running_.capacity()) runs_.reserve(running_.capacity());
    Append(index, LoopOf(kind, settings.ease));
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
    const std::uint32_t index = Find(tween);
    if (index == kNone) return;
    Settings& settings = settings_[index];
    const Ease chosen = ease == Ease::Unset ? Tweens::kDefaultEase : ease;
    settings.overshoot = overshoot;
    if (chosen == settings.ease) return;
    settings.ease = chosen;
    Refit(index);
}

void TweenSystem::SetLoops(const Tween& tween, int loops, LoopType type) {
    const std::uint32_t index = Find(tween);
    if (index == kNone) return;
    Entry& entry = entries_[tween.slot()];
    entry.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    settings_[index].yoyo = type == LoopType::Yoyo;
    Retime(index, entry);
}

void TweenSystem::SetRealTime(const Tween& tween, bool realTime) {
    const std::uint32_t index = Find(tween);
    if (index == kNone) return;
    settings_[index].realTime = realTime;
    Relimit(index);
}

void TweenSystem::SetOnUpdate(const Tween& tween, Delegate<void()> callback) {
    const std::uint32_t index = Find(tween);
    if (index == kNone) return;
    entries_[tween.slot()].onUpdate = callback;
    settings_[index].hasUpdate = static_cast<bool>(callback);
    Relimit(index);
}

void TweenSystem::SetOnComplete(const Tween& tween, Delegate<void()> callback) {
    const std::uint32_t index = Find(tween);
    if (index == kNone) return;
    entries_[tween.slot()].onComplete = callback;
    settings_[index].hasComplete = static_cast<bool>(callback);
}

bool TweenSystem::IsActive(const Tween& tween) const { return Find(tween) != kNone; }

float TweenSystem::Elapsed(const Tween& tween) const {
    const std::uint32_t index = Find(tween);
    return index != kNone ? static_cast<float>(elapsed_[index]) : 0.0f;
}

void TweenSystem::Kill(const Tween& tween, bool complete) {
    const std::uint32_t index = Find(tween);
    if (index == kNone) return;
    const Entry& entry = entries_[tween.slot()];
    const Settings& settings = settings_[index];
    SceneEntity* target = TargetOf(settings);
    if (!complete || entry.loops < 0 || target == nullptr) {
        Release(index);
        return;
    }
    elapsed_[index] = static_cast<double>(entry.duration) * entry.loops;
    Update(index, OutOf(settings.kind, target), 0);
}

int TweenSystem::KillTarget(const SceneEntity& target) {
    if (target.slotGeneration == 0) return 0;
    int killed = 0;
    for (std::size_t i = 0; i < settings_.size(); ++i) {
        const Settings& settings = settings_[i];
        if (settings.live && settings.entityIndex == target.slotIndex && settings.entityGeneration == target.slotGeneration) {
            Release(i);
            ++killed;
        }
    }
    return killed;
}
