#pragma once
// Runs every tween in the tween phase of the frame. Tweens live in a pool of slots that are reused,
// so starting one allocates nothing once the pool has grown; they update in creation order, so of
// two tweens on one property the newer writes last.
#include <cstdint>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "platform/Delegate.h"
#include "platform/Handle.h"
#include "platform/Tween.h"
#include "platform/Vector3.h"

class Engine;

enum class TweenKind : std::uint8_t { LocalMove, LocalRotate, Scale, Shake, Fade, Fill };

struct TweenShake {
    float strength = 1;
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
};

class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;

    // The running engine's tween system, added on first use.
    static TweenSystem& Of(Engine& engine);
    // The running engine's, or none when no engine runs.
    static TweenSystem* Current();

    Tween Start(TweenKind kind, SceneEntity& target, Vector3 end, float duration);
    Tween StartShake(SceneEntity& target, float duration, const TweenShake& shake);

    void SetEase(const Tween& tween, Ease ease, float overshoot, float period);
    void SetLoops(const Tween& tween, int loops, LoopType type);
    void SetRealTime(const Tween& tween, bool realTime);
    void SetOnUpdate(const Tween& tween, Delegate<void()> callback);
    void SetOnComplete(const Tween& tween, Delegate<void()> callback);
    bool IsActive(const Tween& tween) const;
    float Elapsed(const Tween& tween) const;
    void Kill(const Tween& tween, bool complete);
    int KillTarget(const SceneEntity& target);
    int activeCount() const { return activeCount_; }

    void OnTweens(Engine& engine) override;

private:
    struct Slot {
        Handle<SceneEntity> target;
        std::uint32_t generation = 1;
        int firstFrame = 0;
        int loops = 1;  // legs in all; -1 for ever
        float duration = 0;
        double elapsed = 0;  // double: long tweens keep their frame-exact timing
        float overshoot = Tweens::kDefaultOvershoot;
        float period = 0;
        Vector3 from{};
        Vector3 to{};
        TweenShake shake;
        std::uint32_t shakePath = 0;
        TweenKind kind = TweenKind::LocalMove;
        Ease ease = Tweens::kDefaultEase;
        bool active = false;
        bool started = false;
        bool realTime = false;
        bool yoyo = false;
        bool hasUpdate = false;
        bool hasComplete = false;
    };
    struct Entry {
        std::uint32_t index;
        std::uint32_t generation;  // a released slot may be reused before its old entry is compacted out
    };
    Slot* Find(const Tween& tween);
    const Slot* Find(const Tween& tween) const;
    std::uint32_t Acquire();
    void Release(std::uint32_t index);
    bool Live(const Entry& entry) const;
    bool Advance(std::uint32_t index, double step);
    void Begin(Slot& slot, SceneEntity& target);
    void Apply(Slot& slot, SceneEntity& target, float eased, float linear);
    void ApplyShake(Slot& slot, SceneEntity& target, float linear);
    void Finish(std::uint32_t index, SceneEntity* target);
    void Compact();

    Engine& engine_;
    std::vector<Slot> slots_;
    std::vector<Delegate<void()>> onUpdate_;    // cold: by slot
    std::vector<Delegate<void()>> onComplete_;  // cold: by slot
    // Shake paths have their own pool, so a shake reuses a path's storage whichever slot it gets.
    struct ShakePath {
        std::vector<Vector3> points;
        std::vector<float> times;
    };
    std::vector<ShakePath> shakePaths_;
    std::vector<std::uint32_t> freeShakePaths_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Entry> order_;  // running tweens in creation order
    int activeCount_ = 0;
    int lastPhaseFrame_ = -1;
    bool orderDirty_ = false;
    std::uint32_t serial_;
};
