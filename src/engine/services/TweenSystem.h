#pragma once
// Runs every tween in the tween phase of the frame. The per-frame state of running tweens is kept
// dense and in creation order, so the phase streams through it and the newer of two tweens on one
// property writes last. Handles, callbacks and shake paths live in side tables that are reused, so
// starting a tween allocates nothing once the tables have grown.
#include <cstdint>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "platform/Delegate.h"
#include "platform/Handle.h"
#include "platform/SceneEntity.h"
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
    // What the phase touches every frame, one per running tween, in creation order.
    struct Running {
        // The target, resolved when the tween was made; trusted while no entity has been released
        // since the phase last checked every target against the entity table.
        SceneEntity* target = nullptr;
        std::uint32_t entityIndex = 0;       // the target, checked against the entity table
        std::uint32_t entityGeneration = 0;  // 0: the target was never registered
        std::uint32_t id = 0;                // its handle's entry
        int firstFrame = 0;
        double elapsed = 0;    // double: long tweens keep their frame-exact timing
        double endTime = 0;    // when it completes (a hair early, for rounding); infinite for endless loops
        float perSecond = 0;   // legs per second: 1/duration, 0 for an instant tween
        float overshoot = Tweens::kDefaultOvershoot;
        Vector3 from{};
        Vector3 to{};
        TweenKind kind = TweenKind::LocalMove;
        Ease ease = Tweens::kDefaultEase;
        bool live = true;
        bool started = false;
        bool realTime = false;
        bool yoyo = false;
        bool hasUpdate = false;
        bool hasComplete = false;
    };
    // Everything else, by handle entry; entries are reused with a new generation.
    struct Entry {
        std::uint32_t generation = 1;
        std::uint32_t running = 0;  // index into running_ while active
        bool active = false;
        int loops = 1;  // legs in all; -1 for ever
        float duration = 0;
        TweenShake shake;
        std::uint32_t shakePath = 0;
        Delegate<void()> onUpdate;
        Delegate<void()> onComplete;
    };
    // Shake paths have their own pool, so a shake reuses a path's storage whichever entry it gets.
    struct ShakePath {
        std::vector<Vector3> points;
        std::vector<float> times;
    };

    Running* Find(const Tween& tween);
    const Running* Find(const Tween& tween) const;
    std::uint32_t AcquireEntry();
    void Release(Running& running);
    SceneEntity* TargetOf(const Running& running) const;
    void Retime(Running& running, const Entry& entry);
    SceneEntity* Checked(const detail::EntityTable* table, Running& running) const;
    void PrefetchTarget(const Running& running) const;
    void Update(Running& running, SceneEntity* target, double step);
    bool Move(Running& running, SceneEntity& target, double step);
    float Leg(Running& running, bool done, double legs, long& leg);
    void AfterMove(Running& running, bool done);
    void Begin(Running& running, SceneEntity& target);
    void Apply(Running& running, SceneEntity& target, float eased, float linear);
    void Compact();

    Engine& engine_;
    std::vector<Running> running_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeEntries_;
    std::vector<ShakePath> shakePaths_;
    std::vector<std::uint32_t> freeShakePaths_;
    int activeCount_ = 0;
    int lastPhaseFrame_ = -1;
    bool dirty_ = false;  // running_ holds finished tweens to compact out
    std::uint32_t serial_;
    // The entity table's release count when every running tween's target was last checked.
    std::uint64_t checkedReleases_ = ~0ull;
    bool callbackRan_ = false;  // set by each update's callbacks, which may release entities
};
