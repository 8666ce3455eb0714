// The tween phase: the runs' loops, and the general update every tween can take.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "engine/loop/Engine.h"
#include "engine/services/TweenCurves.h"
#include "engine/services/TweenShakePath.h"
#include "engine/services/TweenSystem.h"
#include "platform/Image.h"
#include "platform/Transform.h"

namespace {
constexpr double kSkippedStep = 1e-6;
// Targets are scattered through memory: the loops ask for the one this many tweens ahead.
constexpr std::size_t kAhead = 8;

float ShortestTurn(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta <= -180) delta += 360;
    return delta;
}

Transform& TransformAt(void* out) { return *static_cast<Transform*>(out); }
Image& ImageAt(void* out) { return *static_cast<Image*>(out); }
}  // namespace

// ---- Writing a value -----------------------------------------------------------------------------

// Asks for the line where a tween of kind K writes, worked out on plain addresses: a dropped tween's
// target is null and is never dereferenced. A field that crosses into the next line is left to the
// hardware's own prefetch: asking for both lines measured slower.
// Neither class is standard-layout, but neither has a virtual base, so the offsets are fixed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
template <TweenKind K>
inline void TweenSystem::PrefetchTarget(const void* out) {
    constexpr std::size_t field = K == TweenKind::Fade        ? offsetof(Image, color_) + offsetof(Color, a)
                                  : K == TweenKind::Fill      ? offsetof(Image, fillAmount_)
                                  : K == TweenKind::LocalMove ? offsetof(Transform, localPosition_)
                                  : K == TweenKind::Scale     ? offsetof(Transform, localScale_)
                                                              : offsetof(Transform, localRotation_);
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(out) + field), 1);
}
#pragma GCC diagnostic pop

namespace {
template <Ease E>
inline float Curve(float u) {
    if constexpr (E == Ease::Linear) return u;
    else if constexpr (E == Ease::InQuad) return tween_curves::InQuad(u);
    else if constexpr (E == Ease::OutQuad) return tween_curves::OutQuad(u);
    else return tween_curves::EvaluateUnit(E, u, Tweens::kDefaultOvershoot);
}

inline Vector3 Toward(Vector3 from, Vector3 delta, float t) {
    return {from.x + delta.x * t, from.y + delta.y * t, from.z + delta.z * t};
}

template <TweenKind K>
inline void Write(void* out, Vector3 from, Vector3 delta, float eased) {
    if constexpr (K == TweenKind::LocalMove) TransformAt(out).SetLocalPosition(Toward(from, delta, eased));
    else if constexpr (K == TweenKind::Scale) TransformAt(out).SetLocalScale(Toward(from, delta, eased));
    else if constexpr (K == TweenKind::LocalRotate) TransformAt(out).SetLocalEulerAngles(Toward(from, delta, eased));
    else if constexpr (K == TweenKind::Fade) ImageAt(out).SetAlpha(from.x + delta.x * eased);
    else ImageAt(out).SetFillAmount(from.x + delta.x * eased);
}

constexpr Ease kRunEases[] = {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad};
constexpr TweenKind kRunKinds[] = {TweenKind::LocalMove, TweenKind::LocalRotate, TweenKind::Scale, TweenKind::Fade,
                                   TweenKind::Fill};
constexpr std::size_t kEaseCount = std::size(kRunEases);
}  // namespace

// ---- The runs' loops -----------------------------------------------------------------------------

// The short way for a run of one kind and ease: a common tween advances its clock and writes its value;
// any other goes the general way in its place. Returns early when a callback has released entities, so
// the rest of the phase looks each target up.
template <TweenKind K, Ease E>
[[gnu::always_inline]] inline std::size_t TweenSystem::RunOf(std::size_t i, std::size_t end, Phase& phase) {
    Running* running = running_.data();
    double* clock = elapsed_.data();
    const double step = phase.gameStep;
    // Returns false once the rest of the phase has to look each target up.
    const auto one = [&](std::size_t k) {
        Running& r = running[k];
        const double elapsed = clock[k] + step;
        if (!(elapsed < r.limit)) [[unlikely]] {
            UpdateAny(k, phase);
            running = running_.data();  // a callback may have started tweens
            clock = elapsed_.data();
            return phase.quick;
        }
        clock[k] = elapsed;
        Write<K>(r.out, r.from, r.delta, Curve<E>(static_cast<float>(elapsed * r.perSecond)));
        return true;
    };
    const std::size_t asking = std::min(end, phase.asking);
    for (; i < asking; ++i) {
        PrefetchTarget<K>(running[i + kAhead].out);
        if (!one(i)) return i + 1;
    }
    for (; i < end; ++i)
        if (!one(i)) return i + 1;
    return i;
}

std::size_t TweenSystem::RunAny(std::size_t i, std::size_t end, Phase& phase) {
    for (; i < end; ++i) UpdateAny(i, phase);
    return i;
}

// Loop 0 is the general one; then one per kind and ease in kRunKinds and kRunEases. All of them are
// inlined here, so a run of a single tween (kinds taking turns) costs a jump, not a call.
[[gnu::always_inline]] inline std::size_t TweenSystem::RunQuick(std::uint8_t loop, std::size_t i, std::size_t end, Phase& phase) {
    using K = TweenKind;
    switch (loop) {
        case 1: return RunOf<K::LocalMove, Ease::Linear>(i, end, phase);
        case 2: return RunOf<K::LocalMove, Ease::InQuad>(i, end, phase);
        case 3: return RunOf<K::LocalMove, Ease::OutQuad>(i, end, phase);
        case 4: return RunOf<K::LocalMove, Ease::InOutQuad>(i, end, phase);
        case 5: return RunOf<K::LocalRotate, Ease::Linear>(i, end, phase);
        case 6: return RunOf<K::LocalRotate, Ease::InQuad>(i, end, phase);
        case 7: return RunOf<K::LocalRotate, Ease::OutQuad>(i, end, phase);
        case 8: return RunOf<K::LocalRotate, Ease::InOutQuad>(i, end, phase);
        case 9: return RunOf<K::Scale, Ease::Linear>(i, end, phase);
        case 10: return RunOf<K::Scale, Ease::InQuad>(i, end, phase);
        case 11: return RunOf<K::Scale, Ease::OutQuad>(i, end, phase);
        case 12: return RunOf<K::Scale, Ease::InOutQuad>(i, end, phase);
        case 13: return RunOf<K::Fade, Ease::Linear>(i, end, phase);
        case 14: return RunOf<K::Fade, Ease::InQuad>(i, end, phase);
        case 15: return RunOf<K::Fade, Ease::OutQuad>(i, end, phase);
        case 16: return RunOf<K::Fade, Ease::InOutQuad>(i, end, phase);
        case 17: return RunOf<K::Fill, Ease::Linear>(i, end, phase);
        case 18: return RunOf<K::Fill, Ease::InQuad>(i, end, phase);
        case 19: return RunOf<K::Fill, Ease::OutQuad>(i, end, phase);
        case 20: return RunOf<K::Fill, Ease::InOutQuad>(i, end, phase);
        default: return RunAny(i, end, phase);
    }
}

std::uint8_t TweenSystem::LoopOf(TweenKind kind, Ease ease) {
    std::size_t k = 0;
    while (k < std::size(kRunKinds) && kRunKinds[k] != kind) ++k;
    std::size_t e = 0;
    while (e < kEaseCount && kRunEases[e] != ease) ++e;
    if (k == std::size(kRunKinds) || e == kEaseCount) return 0;
    return static_cast<std::uint8_t>(1 + k * kEaseCount + e);
}

// ---- The tween phase -----------------------------------------------------------------------------

void TweenSystem::OnTweens(Engine& engine) {
    Phase phase;
    phase.frame = engine.frameCount();
    lastPhaseFrame_ = phase.frame;
    if (firstReleased_ < running_.size() || relayRuns_) Compact();
    phase.gameStep = engine.scaledStep();
    phase.realStep = engine.realStep();
    phase.count = running_.size();
    phase.asking = phase.count > kAhead ? phase.count - kAhead : 0;
    phase.table = detail::g_entities;
    if (phase.table != nullptr && phase.table->serial != serial_) phase.table = nullptr;
    // After a release, every target is checked once; until the next one, the kept pointers are good.
    if (phase.table == nullptr || phase.table->releases != checkedReleases_) Recheck(phase.table);
    phase.trusted = phase.table != nullptr;
    phase.quick = phase.trusted && phase.gameStep >= kSkippedStep;
    callbackRan_ = false;
    phaseCount_ = phase.count;
    std::size_t i = 0;
    for (std::size_t r = 0; i < phase.count && r < runs_.size(); ++r) {
        const Run run = runs_[r];
        const std::size_t end = std::min<std::size_t>(run.end, phase.count);
        while (i < end) i = phase.quick ? RunQuick(run.loop, i, end, phase) : RunAny(i, end, phase);
    }
    phaseCount_ = 0;
    if (firstReleased_ < running_.size()) Compact();
}

// Looks every running tween's target up again after entities were released; a gone one is dropped at
// its next update.
void TweenSystem::Recheck(const detail::EntityTable* table) {
    for (std::size_t i = 0; i < running_.size(); ++i) {
        const Settings& settings = settings_[i];
        if (!settings.live) continue;
        running_[i].out = OutOf(settings.kind, Checked(table, settings));
        Relimit(i);
    }
    if (table != nullptr) checkedReleases_ = table->releases;
}

// The general way: any tween, whatever its state, in its place.
void TweenSystem::UpdateAny(std::size_t index, Phase& phase) {
    const Settings& settings = settings_[index];
    if (!settings.live || settings.firstFrame > phase.frame) return;
    const double step = settings.realTime ? phase.realStep : phase.gameStep;
    if (step < kSkippedStep) return;
    void* out = running_[index].out;
    if (!phase.trusted) out = OutOf(settings.kind, Checked(phase.table, settings));
    Update(index, out, step);
    // A callback may have destroyed objects (a scene switch): from then on each target is looked up.
    if (callbackRan_) {
        callbackRan_ = false;
        phase.trusted = phase.table != nullptr && phase.table->releases == checkedReleases_;
        phase.quick = phase.quick && phase.trusted;
    }
}

// Advances one tween by `step`, writes its value and runs its callbacks.
void TweenSystem::Update(std::size_t index, void* out, double step) {
    if (out == nullptr) {  // the target died: dropped without its completion
        Release(index);
        return;
    }
    if (!settings_[index].started) Begin(index, out);
    const bool done = Move(index, out, step);
    if (done || settings_[index].hasUpdate) AfterMove(index, done);
}

// The clock and the value.
bool TweenSystem::Move(std::size_t index, void* out, double step) {
    Running& running = running_[index];
    const Settings& settings = settings_[index];
    double& elapsed = elapsed_[index];
    elapsed += step;
    const bool done = elapsed >= settings.endTime;
    const double legs = elapsed * running.perSecond;
    long leg = 0;
    float u = static_cast<float>(legs);
    if (done || !(legs < 1)) u = Leg(index, done, legs, leg);  // past the first leg, or an instant tween
    // The way back of a yoyo is the forward leg played backwards in time.
    if (settings.yoyo && (leg & 1) != 0) u = 1 - u;
    Apply(index, out, tween_curves::EvaluateUnit(settings.ease, u, settings.overshoot), u);
    return done;
}

// Where in its legs a tween is once past the first: the leg index and the fraction into it.
float TweenSystem::Leg(std::size_t index, bool done, double legs, long& leg) {
    Running& running = running_[index];
    if (done) {
        const int loops = entries_[settings_[index].id].loops;
        leg = loops > 0 ? loops - 1 : 0;
        return 1;
    }
    leg = static_cast<long>(legs);  // legs >= 0: truncation is floor
    const float u = static_cast<float>(legs - static_cast<double>(leg));
    // Endless loops keep their clock small, an even number of legs at a time.
    if (leg >= 2 && std::isinf(settings_[index].endTime)) {
        const long laps = leg & ~1L;
        elapsed_[index] -= static_cast<double>(laps) / running.perSecond;
        leg -= laps;
    }
    return u;
}

// Update and completion callbacks; they may start tweens (and so grow the running list) or kill
// this one, so it is looked up again by its handle after each.
void TweenSystem::AfterMove(std::size_t index, bool done) {
    callbackRan_ = true;
    const std::uint32_t id = settings_[index].id;
    const std::uint32_t generation = entries_[id].generation;
    const auto stillThis = [&] { return entries_[id].active && entries_[id].generation == generation; };
    if (settings_[index].hasUpdate) {
        const Delegate<void()> callback = entries_[id].onUpdate;
        engine_.Guarded(nullptr, "Tween.OnUpdate", callback);
    }
    if (!done || !stillThis()) return;
    const Delegate<void()> completion = entries_[id].onComplete;
    const std::uint32_t now = entries_[id].running;
    const bool call = settings_[now].hasComplete;
    Release(now);
    if (call) engine_.Guarded(nullptr, "Tween.OnComplete", completion);
}

// The start value is read at the first update, not when the tween was made; from then on the tween
// keeps the way from its start to its end.
void TweenSystem::Begin(std::size_t index, void* out) {
    Running& running = running_[index];
    Settings& settings = settings_[index];
    settings.started = true;
    Relimit(index);
    const Vector3 to = running.delta;
    switch (settings.kind) {
        case TweenKind::LocalMove: running.from = TransformAt(out).localPosition(); break;
        case TweenKind::Scale: running.from = TransformAt(out).localScale(); break;
        case TweenKind::LocalRotate: {
            const Vector3 from = TransformAt(out).localEulerAngles();
            running.from = from;
            const Vector3 turned = {from.x + ShortestTurn(from.x, to.x), from.y + ShortestTurn(from.y, to.y),
                                    from.z + ShortestTurn(from.z, to.z)};
            running.delta = turned - from;
            return;
        }
        case TweenKind::Shake: {
            running.from = TransformAt(out).localPosition();
            const Entry& entry = entries_[settings.id];
            ShakePath& path = shakePaths_[entry.shakePath];
            BuildShakePath(entry.duration, entry.shake, path.points, path.times);
            return;
        }
        case TweenKind::Fade: running.from.x = ImageAt(out).alpha(); break;
        case TweenKind::Fill: running.from.x = ImageAt(out).fillAmount(); break;
    }
    running.delta = to - running.from;
}

// A shake's timing is its path's (linear between points, whatever the ease).
void TweenSystem::Apply(std::size_t index, void* out, float eased, float linear) {
    const Running& running = running_[index];
    switch (settings_[index].kind) {
        case TweenKind::LocalMove: Write<TweenKind::LocalMove>(out, running.from, running.delta, eased); break;
        case TweenKind::Scale: Write<TweenKind::Scale>(out, running.from, running.delta, eased); break;
        case TweenKind::LocalRotate: Write<TweenKind::LocalRotate>(out, running.from, running.delta, eased); break;
        case TweenKind::Shake: {
            const ShakePath& path = shakePaths_[entries_[settings_[index].id].shakePath];
            TransformAt(out).SetLocalPosition(running.from + SampleShakePath(path.points, path.times, linear));
            break;
        }
        case TweenKind::Fade: Write<TweenKind::Fade>(out, running.from, running.delta, eased); break;
        case TweenKind::Fill: Write<TweenKind::Fill>(out, running.from, running.delta, eased); break;
    }
}
