// What scripts call: tweens started on a transform or an image and their handles, backed by the
// running engine's tween system. Without a running engine nothing starts.
#include <algorithm>

#include "engine/services/TweenSystem.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Tween.h"

namespace {
// Shared start for the move, rotate, scale, fade and fill tweens. Without a system it returns a
// default handle, so callers can chain setters on the result without a null check.
Tween StartOn(TweenKind kind, SceneEntity& target, Vector3 end, float duration) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->Start(kind, target, end, duration) : Tween();
}
}  // namespace

// The handle is passed to the current system, which keeps the settings. This and the setters below
// return the same handle for chaining, and do nothing when no system is running.
Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    if (TweenSystem* system = TweenSystem::Current()) system->SetEase(*this, ease, overshoot, period);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenSystem* system = TweenSystem::Current()) system->SetLoops(*this, loops, type);
    return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
    if (TweenSystem* system = TweenSystem::Current()) system->SetRealTime(*this, realTime);
    return *this;
}
Tween& Tween::OnUpdate(Delegate<void()> callback) {
    if (TweenSystem* system = TweenSystem::Current()) system->SetOnUpdate(*this, callback);
    return *this;
}
Tween& Tween::OnComplete(Delegate<void()> callback) {
    if (TweenSystem* system = TweenSystem::Current()) system->SetOnComplete(*this, callback);
    return *this;
}
// Without a system a handle reads as inactive, and its elapsed time as 0.
bool Tween::IsActive() const {
    const TweenSystem* system = TweenSystem::Current();
    return system != nullptr && system->IsActive(*this);
}
float Tween::Elapsed() const {
    const TweenSystem* system = TweenSystem::Current();
    return system ? system->Elapsed(*this) : 0.0f;
}
void Tween::Kill(bool complete) {
    if (TweenSystem* system = TweenSystem::Current()) system->Kill(*this, complete);
}

namespace Tweens {
Tween LocalMove(Transform& target, Vector3 end, float duration) {
    return StartOn(TweenKind::LocalMove, target.gameObject(), end, duration);
}
Tween LocalRotate(Transform& target, Vector3 eulerEnd, float duration) {
    return StartOn(TweenKind::LocalRotate, target.gameObject(), eulerEnd, duration);
}
// Building the Vector3 selects the other overload; a uniform scale of 2 becomes {2, 2, 2}.
Tween Scale(Transform& target, float end, float duration) { return Scale(target, Vector3{end, end, end}, duration); }
Tween Scale(Transform& target, Vector3 end, float duration) {
    return StartOn(TweenKind::Scale, target.gameObject(), end, duration);
}
// Shakes have their own start call because they carry a set of shake settings instead of an end
// value.
Tween ShakePosition(Transform& target, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    TweenSystem* system = TweenSystem::Current();
    if (system == nullptr) return Tween();
    return system->StartShake(target.gameObject(), duration, TweenShake{strength, vibrato, randomness, fadeOut});
}
// The target is the image itself, not its game object as for transform tweens. The single end
// value travels in x, with y and z set to 0.
Tween Fade(Image& target, float alpha, float duration) { return StartOn(TweenKind::Fade, target, {alpha, 0, 0}, duration); }
Tween Fill(Image& target, float amount, float duration) {
    // Holds the amount within [0, 1]: 1.5 becomes 1, -0.2 becomes 0, and NaN also becomes 0
    // because it fails the comparison.
    const float kept = amount > 0 ? std::min(amount, 1.0f) : 0.0f;
    return StartOn(TweenKind::Fill, target, {kept, 0, 0}, duration);
}

// Looks tweens up by the game object, the same target the transform tweens were started on. The
// overload for images passes the image, to match Fade and Fill.
int Kill(const Transform& target) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->KillTarget(target.gameObject()) : 0;
}
int Kill(const Image& target) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->KillTarget(target) : 0;
}
int ActiveCount() {
    const TweenSystem* system = TweenSystem::Current();
    return system ? system->activeCount() : 0;
}
}  // namespace Tweens
