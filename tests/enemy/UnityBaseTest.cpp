/*
 * Checks the scheduling calls that take a Task, a method bound to an object, in place of a method
 * name. Scheduler declares Ring and Knock in its type, and the tests count how often they run as
 * game time is stepped. A scheduled task is looked up by its method name on the component that
 * schedules it, while a direct call runs on the object the task is bound to. Stranger, with its
 * own Ring, makes that difference visible.
 */
#include "enemy/UnityBase.h"

#include "support/EngineFixture.h"

namespace {
class Scheduler : public UnityBase {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Scheduler>("Scheduler")
                                              .Method<&Scheduler::Ring>("Ring")
                                              .Method<&Scheduler::Knock>("Knock");
        return type;
    }
    int rings = 0;
    int knocks = 0;
    void Ring() { ++rings; }
    void Knock() { ++knocks; }
    // Kept out of the method table in StaticType, so a task made from it has no name to schedule
    // by.
    void Undeclared() {}
};

// Another class with a method of the same name: a task bound to it still lands on the scheduler.
class Stranger : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Stranger>("Stranger").Method<&Stranger::Ring>("Ring");
        return type;
    }
    int rings = 0;
    void Ring() { ++rings; }
};
}  // namespace

class UnityBaseTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scheduler = &Add<Scheduler>(Object("Scheduler"));
        Step();
    }
    UnityBase::Task Ring() { return UnityBase::Task::Of<&Scheduler::Ring>(*scheduler); }
    Scheduler* scheduler = nullptr;
};

TEST_F(UnityBaseTest, TaskCallsRunTheSameNamedMethodOnTheSchedulerOnGameTime) {
    scheduler->Invoke(Ring(), 0.5f);
    // Half a second is 30 frames at 60 a second, so nothing may ring after 29 and the next frame
    // must.
    Step(29);
    EXPECT_EQ(scheduler->rings, 0);
    Step(1);
    EXPECT_EQ(scheduler->rings, 1);

    scheduler->InvokeRepeating(UnityBase::Task::Of<&Scheduler::Knock>(*scheduler), 0.1f, 0.25f);
    Step(60);  // 0.1, 0.35, 0.6, 0.85 s
    // The fifth call would fall due at 1.1 seconds, just after the 60 frames end.
    EXPECT_EQ(scheduler->knocks, 4);
    EXPECT_EQ(scheduler->rings, 1);
}

TEST_F(UnityBaseTest, TheKeyIsTheMethodNameAloneWhateverObjectTheTaskIsBoundTo) {
    Stranger& stranger = Add<Stranger>(Object("Stranger"));
    const UnityBase::Task strangersRing = UnityBase::Task::Of<&Stranger::Ring>(stranger);

    scheduler->Invoke("Ring", 1.0f);  // scheduled by string name
    EXPECT_TRUE(scheduler->IsInvoking(Ring()));
    EXPECT_TRUE(scheduler->IsInvoking(strangersRing));
    // Cancelling with the stranger's task removes the call that was scheduled by string, because
    // both carry the name "Ring".
    scheduler->CancelInvoke(strangersRing);
    EXPECT_FALSE(scheduler->IsInvoking("Ring"));

    scheduler->Invoke(strangersRing, 0);
    Step(2);
    EXPECT_EQ(scheduler->rings, 1);
    EXPECT_EQ(stranger.rings, 0);
    // Called directly, a task runs on the object it is bound to.
    strangersRing();
    EXPECT_EQ(stranger.rings, 1);
}

TEST_F(UnityBaseTest, ATaskOfAnUndeclaredMethodSchedulesNothingAndSaysSo) {
    const UnityBase::Task task = UnityBase::Task::Of<&Scheduler::Undeclared>(*scheduler);
    EXPECT_TRUE(task.MethodName().empty());
    // An empty name must leave the schedule untouched, which the IsInvoking call without an
    // argument confirms for the whole component.
    scheduler->Invoke(task, 0);
    EXPECT_FALSE(scheduler->IsInvoking(task));
    EXPECT_FALSE(scheduler->IsInvoking());
    EXPECT_TRUE(Logged("Task of Scheduler", LogLevel::Warning));
}
