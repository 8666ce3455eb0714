#pragma once
// Runs every tween in the tween phase of the frame. The per-frame state of running tweens is kept
// dense and in creation order, so the phase streams through it and the newer of two tweens on one
// property writes last. Handles, callbacks and shake paths live in side tables that are reused, so
// starting a tween allocates nothing once the tables have grown.
//
// Consecutive tweens of one kind and ease form a run, and each run goes through a loop made for that
// kind and ease; runs follow each other in creation order, so every write and callback keeps its
// place. Within a run the common tween (started, game time, no update callback, inside its first
// leg) takes one comparison of its clock; anything else goes the general way, in its place.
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
    // What the phase reads every frame, one per running tween, in creation order.
    struct Running {
        // What the tween writes (a Transform or an Image), resolved when the tween was made and again
        // after entities are released; trusted while no entity has been released since.
        void* out = nullptr;
        // While the clock stays below this, the tween is the common kind: started, game time, no
        // update callback, inside its first leg and not complete. Minus infinity for every other.
        double limit = 0;
        double perSecond = 0;  // legs per second: 1/duration (a float), 0 for an instant tween
        Vector3 from{};
        Vector3 delta{};  // the end value until the first update, then end minus start
    };
    // The rest of a running tween, beside it at the same index.
    struct Settings {
        double endTime = 0;  // when it completes (a hair early, for rounding); infinite for endless loops
        double legEnd = 0;   // the first clock reading past the first leg
        std::uint32_t id = 0;                // its handle's entry
        std::uint32_t entityIndex = 0;       // the target, checked against the entity table
        std::uint32_t entityGeneration = 0;  // 0: the target was never registered
        int firstFrame = 0;
        float overshoot = Tweens::kDefaultOvershoot;
        TweenKind kind = TweenKind::LocalMove;
        Ease ease = Tweens::kDefaultEase;
        bool live = true;
        bool started = false;
        bool realTime = false;
        bool yoyo = false;
        bool hasUpdate = false;
        bool hasComplete = false;
        bool offRun = false;  // its ease changed after its run was laid out
    };
    // Consecutive tweens [begin, end) run by one loop.
    struct Run {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        std::uint8_t loop = 0;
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
    // One tween phase's clocks and how far its targets can be trusted.
    struct Phase {
        int frame = 0;
        double gameStep = 0;
        double realStep = 0;
        std::size_t count = 0;  // tweens made during the phase sit behind this and wait a frame
        std::size_t asking = 0;  // tweens below this ask for the target of the one a few places on
        const detail::EntityTable* table = nullptr;
        bool trusted = false;  // the kept target pointers are good
        bool quick = false;    // runs may take their short way
    };
    template <TweenKind K, Ease E>
    std::size_t RunOf(std::size_t i, std::size_t end, Phase& phase);
    std::size_t RunAny(std::size_t i, std::size_t end, Phase& phase);
    std::size_t RunQuick(std::uint8_t loop, std::size_t i, std::size_t end, Phase& phase);
    template <TweenKind K>
    static void PrefetchTarget(const void* out);
    static std::uint8_t LoopOf(TweenKind kind, Ease ease);

    std::uint32_t Find(const Tween& tween) const;  // index into running_, or kNone
    std::uint32_t AcquireEntry();
    void Release(std::size_t index);
    SceneEntity* TargetOf(const Settings& settings) const;
    static SceneEntity* Checked(const detail::EntityTable* table, const Settings& settings);
    void* OutOf(TweenKind kind, SceneEntity* target) const;
    void Retime(std::size_t index, const Entry& entry);
    void Relimit(std::size_t index);
    void Append(std::size_t index, std::uint8_t loop);
    void Refit(std::size_t index);
    void Compact();
    void Recheck(const detail::EntityTable* table);
    void UpdateAny(std::size_t index, Phase& phase);
    void Update(std::size_t index, void* out, double step);
    bool Move(std::size_t index, void* out, double step);
    float Leg(std::size_t index, bool done, double legs, long& leg);
    void AfterMove(std::size_t index, bool done);
    void Begin(std::size_t index, void* out);
    void Apply(std::size_t index, void* out, float eased, float linear);

    static constexpr std::uint32_t kNone = ~0u;

    Engine& engine_;
    std::vector<Running> running_;
    // Each running tween's clock, apart: the only thing the phase writes back for the common tween.
    // Double, so long tweens keep their frame-exact timing.
    std::vector<double> elapsed_;
    std::vector<Settings> settings_;
    std::vector<Run> runs_;  // cover running_ in order
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeEntries_;
    std::vector<ShakePath> shakePaths_;
    std::vector<std::uint32_t> freeShakePaths_;
    int activeCount_ = 0;
    int lastPhaseFrame_ = -1;
    std::size_t firstReleased_ = ~std::size_t{0};  // running_ holds finished tweens from here on
    bool relayRuns_ = false;  // some tween's ease no longer fits its run
    std::size_t phaseCount_ = 0;  // during the phase: the tweens it updates
    std::uint32_t serial_;
    // The entity table's release count when every running tween's target was last checked.
    std::uint64_t checkedReleases_ = ~0ull;
    bool callbackRan_ = false;  // set by each update's callbacks, which may release entities
};
