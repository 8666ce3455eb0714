// Counts heap allocations over many frames of a busy scene: the steady state must allocate nothing.
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace {
class Busy : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type =
            ComponentType::Of<Busy>("Busy").Method<&Busy::Tick>("Tick").Method<&Busy::Tock>("Tock");
        return type;
    }
    int updates = 0, ticks = 0, laps = 0;
    void Start() override {
        StartRoutine(Lap());
        StartRoutine(LongWait());
        InvokeRepeating("Tick", 0.1f, 0.1f);
        Invoke("Tick", 1000.0f);
    }
    void Update() override {
        ++updates;
        Invoke("Tock", 5.0f);  // a call made and called off within the frame takes a slot and gives it back
        CancelInvoke("Tock");
    }
    void Tick() { ++ticks; }
    void Tock() {}
    Routine Lap() {
        for (;;) {
            co_await NextFrame();
            co_await WaitSeconds(0.05);
            ++laps;
        }
    }
    Routine LongWait() { co_await WaitRealSeconds(1000); }
};
}  // namespace

TEST_F(EngineFixture, SteadyStateFramesAllocateNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    std::vector<Busy*> busy;
    for (int i = 0; i < 200; ++i) busy.push_back(&Add<Busy>(Object("Busy")));
    Step(120);  // warm-up: starts, first waits, list capacities
    AllocationCounter::Start();
    Step(600);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    // 120 warm-up frames plus 600 counted ones.
    EXPECT_EQ(busy[0]->updates, 720);
    EXPECT_GT(busy[0]->ticks, 60);
    // The bounds are loose on purpose of timing: a lap takes about 4 frames, so roughly 180 fit
    // into 720, and about 120 ticks.
    EXPECT_GT(busy[0]->laps, 100);
}
