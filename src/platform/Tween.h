#pragma once
// Tweens: fire-and-forget animations of a transform or an image, owned and pooled by the engine.
//
//   Tweens::LocalMove(transform(), open, 2.0f);
//   Tweens::Scale(fg, 1.0f, 0.2f).SetEase(Ease::OutFlash).SetUpdate(true).OnComplete([this] { NextStep(); });
//
// A tween reads its start value at its first update. Its target's death drops it silently.
#include <cstddef>  // Delegate.h needs max_align_t
#include <cstdint>

#include "platform/Delegate.h"
#include "platform/Vector3.h"

class Transform;
class Image;

// `u` is elapsed/duration. The flash eases take a flash count (the overshoot, cut to an integer) and a
// period; with their defaults in-flash, out-flash and flash equal in-quad, out-quad and linear.
enum class Ease { Unset, Linear, InQuad, OutQuad, InOutQuad, InFlash, OutFlash, Flash };
enum class LoopType { Restart, Yoyo };

namespace Tweens {
constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kDefaultOvershoot = 1.70158f;
// The eased fraction for `u` in [0, 1].
float Evaluate(Ease ease, float u, float overshoot = kDefaultOvershoot, float period = 0);
}  // namespace Tweens

// A small handle to a running tween. Settings return the handle so they chain; on a tween that has
// finished or been killed they do nothing. Copying the handle does not copy the tween.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease, float overshoot = Tweens::kDefaultOvershoot, float period = 0);
    // `loops` legs in all; -1 loops for ever (and never completes).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: advance by the real step, ignoring the time scale.
    Tween& SetUpdate(bool realTime);
    // Called after every update that changed the value, including the last one.
    Tween& OnUpdate(Delegate<void()> callback);
    // Called once when the tween completes; never for endless loops, a killed tween or a dead target.
    Tween& OnComplete(Delegate<void()> callback);

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Seconds advanced so far, all loops included; 0 when the tween is not active.
    float Elapsed() const;
    // Stops the tween where it is; with `complete` it jumps to its end value and calls its completion.
    void Kill(bool complete = false);

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }
    Tween(std::uint32_t slot, std::uint32_t generation, std::uint32_t serial)
        : slot_(slot), generation_(generation), serial_(serial) {}
    std::uint32_t serial() const { return serial_; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0: never set
    std::uint32_t serial_ = 0;      // the engine that made it
};

namespace Tweens {
// Transform tweens work on local values and follow the transform's object.
Tween LocalMove(Transform& target, Vector3 end, float duration);
// Each Euler axis turns by at most 180 degrees towards its end angle.
Tween LocalRotate(Transform& target, Vector3 eulerEnd, float duration);
Tween Scale(Transform& target, float end, float duration);
Tween Scale(Transform& target, Vector3 end, float duration);
// Shakes the local position and ends where it began. Randomness in degrees.
Tween ShakePosition(Transform& target, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
// Image tweens: fade changes only the alpha; fill ends are kept in [0, 1].
Tween Fade(Image& target, float alpha, float duration);
Tween Fill(Image& target, float amount, float duration);

// Kills every tween of that target without completing them; returns how many.
int Kill(const Transform& target);
int Kill(const Image& target);
int ActiveCount();
}  // namespace Tweens
