#include "support/EngineFixture.h"

#include <functional>
#include <map>
#include <string>

#include "platform/Time.h"

namespace {
// Each routine notes the frame at which it passed each wait.
class Waiter : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Waiter>("Waiter").Field<&Waiter::Target>("Target");
        return type;
    }
    SceneObject Target;
    std::vector<int> frames;

    Routine GameWait(double seconds) {
        frames.push_back(Time::frameCount());
        co_await WaitSeconds(seconds);
        frames.push_back(Time::frameCount());
    }
    Routine RealWait(double seconds) {
        co_await WaitRealSeconds(seconds);
        frames.push_back(Time::frameCount());
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            frames.push_back(Time::frameCount());
        }
    }
    Routine UsesMissingTarget() {
        co_await NextFrame();
        Target->SetActive(false);
        frames.push_back(-1);
    }
    // Notes `tag` each time it passes a wait, after a first wait of `first` seconds, then every frame.
    Routine Tagged(std::vector<int>& order, int tag, double first) {
        co_await WaitSeconds(first);
        for (int i = 0; i < 2; ++i) {
            order.push_back(tag);
            co_await NextFrame();
        }
        order.push_back(tag);
    }
    Routine DeactivatesItself() {
        co_await NextFrame();
        gameObject().SetActive(false);
        frames.push_back(Time::frameCount());  // the current step finishes
        co_await NextFrame();
        frames.push_back(-1);
    }
};

// Notes its tag each time it resumes, `resumes` times, after a first wait of `first` seconds; at the
// first of them it does `act` to the others.
class Actor : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Actor>("Actor");
        return type;
    }
    Routine Act(std::string& trace, char tag, double first, int resumes, std::function<void()> act) {
        co_await WaitSeconds(first);
        for (int i = 0; i < resumes; ++i) {
            trace += tag;
            if (i == 0 && act) act();
            co_await NextFrame();
        }
    }
};
}  // namespace

class RoutineTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        waiter = &Add<Waiter>(Object("W"));
    }
    Waiter* waiter = nullptr;
};

TEST_F(RoutineTest, GameTimeWaitsResumeInTheFirstFrameAtOrPastTheirTime) {
    struct Case { double seconds; int resumeFrame; };
    // Started in frame 1 (time 1/60); frame n has time n/60.
    const Case cases[] = {{0, 2}, {-1, 2}, {1.5, 91}, {0.1, 7}, {1.0 / 60, 2}};
    for (const Case& c : cases) {
        // A new engine restarts the frame count, so each case begins in frame 1. It needs a Waiter
        // of its own, as the one from SetUp belonged to the replaced engine.
        MakeEngine();
        Waiter& w = Add<Waiter>(Object("W"));
        Step();
        w.StartRoutine(w.GameWait(c.seconds));
        Step(100);
        ASSERT_EQ(w.frames.size(), 2u) << c.seconds;
        EXPECT_EQ(w.frames[0], 1);
        EXPECT_EQ(w.frames[1], c.resumeFrame) << c.seconds;
    }
}

TEST_F(RoutineTest, GameTimeWaitsFreezeAtTimeScaleZeroAndRealTimeWaitsDoNot) {
    Step();
    // Notes frame 1 immediately, which is why three entries are expected from two routines: 1, 31
    // and 91.
    waiter->StartRoutine(waiter->GameWait(0.5));
    waiter->StartRoutine(waiter->RealWait(0.5));
    Step(10);  // frame 11
    engine->SetTimeScale(0);
    Step(60);  // frames 12..71 are frozen for game time
    engine->SetTimeScale(1);
    Step(60);
    // Game time: 10 frames before the freeze (t=11/60 at frame 11, frozen from frame 12 on), then 20 more.
    ASSERT_EQ(waiter->frames.size(), 3u);
    EXPECT_EQ(waiter->frames[1], 31);   // real-time wait: 1/60 + 0.5 s -> frame 31
    EXPECT_EQ(waiter->frames[2], 91);   // game-time wait
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    Step();
    waiter->StartRoutine(waiter->Frames());
    EXPECT_TRUE(waiter->frames.empty());
    Step(5);
    EXPECT_EQ(waiter->frames, (std::vector<int>{2, 3, 4}));
}

TEST_F(RoutineTest, RoutinesStopWithDeactivationAndDestructionButNotDisabling) {
    Step();
    waiter->StartRoutine(waiter->GameWait(0.1));
    // Disabling the component leaves its routine running, so both entries arrive.
    waiter->SetEnabled(false);
    Step(10);
    EXPECT_EQ(waiter->frames.size(), 2u);

    waiter->frames.clear();
    waiter->StartRoutine(waiter->GameWait(0.1));
    waiter->gameObject().SetActive(false);
    // Reactivating does not revive the stopped routine: only its starting entry remains.
    waiter->gameObject().SetActive(true);
    Step(10);
    EXPECT_EQ(waiter->frames.size(), 1u);

    waiter->frames.clear();
    waiter->StartRoutine(waiter->DeactivatesItself());
    Step(5);
    EXPECT_EQ(waiter->frames.size(), 1u);
    // The routine must be dropped altogether, not left behind in the waiting list.
    EXPECT_EQ(engine->routines().waitingCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndRunsNothing) {
    waiter->gameObject().SetActive(false);
    waiter->StartRoutine(waiter->GameWait(1));
    // Even the entry before GameWait's first wait is missing: creating the routine runs none of
    // its body, and StartRoutine refuses to begin it.
    EXPECT_TRUE(waiter->frames.empty());
    EXPECT_TRUE(Logged("inactive", LogLevel::Error));
}

TEST_F(RoutineTest, AMissingReferenceEndsTheRoutineWithItsName) {
    waiter->StartRoutine(waiter->UsesMissingTarget());
    Step(3);
    EXPECT_TRUE(waiter->frames.empty());
    EXPECT_TRUE(Logged("Waiter.UsesMissingTarget", LogLevel::Error));
    EXPECT_TRUE(Logged("'Target'", LogLevel::Error));
    EXPECT_EQ(engine->routines().waitingCount(), 0u);
}

// Resumes follow the order the waits were made, not the order the routines were started: a routine
// that waits again goes behind every wait made before it.
TEST_F(RoutineTest, DueRoutinesResumeInTheOrderTheirWaitsWereMade) {
    Waiter& other = Add<Waiter>(Object("V"));
    Step();
    std::vector<int> order;
    waiter->StartRoutine(waiter->Tagged(order, 1, 0));       // frame 2, then every frame
    other.StartRoutine(other.Tagged(order, 2, 2.5 / 60));    // first due in frame 4
    Step(5);
    // Frame 2: 1. Frame 3: 1. Frame 4: 2 waited (frame 1) before 1's last wait (frame 3).
    EXPECT_EQ(order, (std::vector<int>{1, 1, 2, 1, 2, 2}));
    EXPECT_EQ(engine->routines().waitingCount(), 0u);
}

// What a resuming routine does to the others takes effect within the same frame, and leaves the rest
// in the order their waits were made. K waits longer than the others, which go every frame; '|'
// ends a frame.
TEST_F(RoutineTest, ARoutineThatStopsOrStartsOthersLeavesTheRestInWaitOrder) {
    struct Case {
        const char* name;
        const char* tags;   // started in this order
        double kWait;       // K's first wait
        char actor, victim;  // `actor` deactivates `victim`'s object, or starts N there ('N')
        const char* expected;
        std::size_t stillWaiting;
    };
    const Case cases[] = {
        {"stops the waiting one ahead of it", "KAB", 10, 'A', 'K', "AB|AB|AB||", 0},
        {"stops the next one", "ABC", 10, 'A', 'B', "AC|AC|AC||", 0},
        {"stops the next one behind a waiting one", "KABC", 10, 'A', 'B', "AC|AC|AC||", 1},
        {"stops the last one", "KAB", 10, 'A', 'B', "A|A|A||", 1},
        {"starts one", "AB", 10, 'A', 'N', "AB|NAB|NAB||", 0},
        {"starts one behind a waiting one that comes due", "KAB", 2.5 / 60, 'A', 'N', "AB|NAB|KNAB||", 0},
    };
    for (const Case& c : cases) {
        MakeEngine();
        Step();
        std::string trace;
        std::map<char, Actor*> actors;
        for (const char* tag = c.tags; *tag != '\0'; ++tag)
            actors[*tag] = &Add<Actor>(Object(std::string(1, *tag)));
        Actor& started = Add<Actor>(Object("N"));
        for (const char* tag = c.tags; *tag != '\0'; ++tag) {
            std::function<void()> act;
            if (*tag == c.actor && c.victim == 'N')
                act = [&] { started.StartRoutine(started.Act(trace, 'N', 0, 2, nullptr)); };
            else if (*tag == c.actor)
                act = [&] { actors[c.victim]->gameObject().SetActive(false); };
            Actor& actor = *actors[*tag];
            actor.StartRoutine(actor.Act(trace, *tag, *tag == 'K' ? c.kWait : 0, *tag == 'K' ? 1 : 3, act));
        }
        for (int frame = 0; frame < 4; ++frame) {
            Step();
            trace += '|';
        }
        EXPECT_EQ(trace, c.expected) << c.name;
        EXPECT_EQ(engine->routines().waitingCount(), c.stillWaiting) << c.name;
    }
}
