/*
 * Walks an enemy along waypoint paths on a baked navigation floor and checks arrival, waiting,
 * stopping and path changes. A test builds a path, then calls Patroller, which makes the enemy and
 * bakes the floor, and the walking tests check the bake result before they step. Arrivals are
 * recognised by the "wayPoint" log entry, and Patrol turns these into a list of indices. Waits run
 * through a delayed ResumePatrolling call, so several tests are about which call is pending and
 * when it falls due.
 */
#include "enemy/EnemyStage.h"
#include "enemy/EnemyWayPointBehaviour.h"
#include "engine/nav/NavigationSystem.h"
#include "platform/Preferences.h"
#include "support/AllocationCounter.h"

class PatrollingTest : public EnemyStage {
protected:
    void SetUp() override {
        EnemyStage::SetUp();
        navigation = &engine->AddSystem(std::make_unique<NavigationSystem>());
        // The floor's top is at y 0 and reaches from x -10 to 20 and z -5 to 5, so the waypoints
        // up to x 18 lie above it. It is marked as level geometry before the bake.
        GameObject& floor = Object("Floor", nullptr, false);
        floor.transform().SetPosition({5, -0.1f, 0});
        BoxCollider& ground = Add<BoxCollider>(floor);
        ground.size = {30, 0.2f, 10};
        ground.levelGeometry = true;
        floor.SetActive(true);
    }
    struct Point { float x; WayPointTask task; float wait; };
    // A path object whose children are waypoints along the x axis, in order.
    GameObject& Path(const std::string& name, std::initializer_list<Point> points) {
        GameObject& path = Object(name);
        int i = 0;
        // Children are added in list order, and that order gives the waypoint index: "Path-0" is
        // index 0.
        for (const Point& point : points) {
            GameObject& waypoint = Object(name + "-" + std::to_string(i++), &path);
            waypoint.transform().SetPosition({point.x, 0, 0});
            EnemyWayPointBehaviour& behaviour = Add<EnemyWayPointBehaviour>(waypoint);
            behaviour.TaskOnWayPoint = point.task;
            behaviour.WaitTime = point.wait;
        }
        return path;
    }
    Enemy Patroller(GameObject& path, float switchDistance = 0.3f) {
        // The detection radius is cut from the default 3 to 0.5, which keeps the sphere small on a
        // walk that is not about detection.
        Enemy enemy = MakeEnemy("Nun", {0, 0, 0}, AgentState::Patrolling, 0.5f);
        enemy.patrol->PatrolPointsParent = &path;
        enemy.patrol->SwitchDistance = switchDistance;
        ASSERT_TRUE_OR_BAKE();
        return enemy;
    }
    // The framework's fatal assertions need a function returning void, and Patroller returns an
    // enemy. The bake result is therefore kept in a field for the test body to assert.
    void ASSERT_TRUE_OR_BAKE() { baked = navigation->Bake(*engine); }
    int WayPointLogs() const {
        int n = 0;
        for (const LogEntry& entry : log) n += entry.text == "wayPoint";
        return n;
    }
    // Steps frames, noting the index of each waypoint the moment it is reached.
    void Patrol(const Enemy& enemy, double seconds, std::vector<int>& reached) {
        // Time is counted at 60 frames a second, so 0.05 seconds are 3 frames.
        const int frames = static_cast<int>(seconds * 60);
        for (int frame = 0; frame < frames; ++frame) {
            // The index must be read before the step, because an arrival moves it on to the next
            // waypoint within the same frame.
            const int before = enemy.patrol->currentWayPointIndex();
            const int logs = WayPointLogs();
            Step();
            if (WayPointLogs() > logs) reached.push_back(before);
        }
    }
    NavigationSystem* navigation = nullptr;
    bool baked = false;
};

TEST_F(PatrollingTest, WalksBackAndForthWaitingAtWaitAndHaltingAfterStop) {
    GameObject& path = Path("Path", {{0, WayPointTask::NONE, 0}, {3, WayPointTask::WAIT, 0.5f},
                                     {6, WayPointTask::NONE, 0}, {9, WayPointTask::STOP, 0}});
    Enemy nun = Patroller(path);
    ASSERT_TRUE(baked);
    std::vector<int> reached;
    Patrol(nun, 1.0, reached);  // from the first frame: the enemy stands on waypoint 0
    ASSERT_EQ(reached, (std::vector<int>{0, 1}));
    // Waiting at 1: idle, agent held, one resume pending.
    EXPECT_EQ(nun.state(), AgentState::Idle);
    EXPECT_TRUE(nun.agent->isStopped);
    // The half-second wait has begun but not run out, so the resume is still waiting to be called.
    EXPECT_TRUE(nun.patrol->IsInvoking("ResumePatrolling"));
    EXPECT_NEAR(nun.object->transform().position().x, 3, 0.35f);

    Patrol(nun, 8.0, reached);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
    // After STOP the enemy idles, yet its agent carried on to the next waypoint and halted there.
    EXPECT_EQ(nun.state(), AgentState::Idle);
    EXPECT_FALSE(nun.patrol->CanPatrol);
    EXPECT_FALSE(nun.patrol->IsInvoking("ResumePatrolling"));
    // The arrival at waypoint 3 had already turned the index back to 2, whose x is 6, and that is
    // where the agent ends up.
    EXPECT_NEAR(nun.object->transform().position().x, 6, 0.35f);
    EXPECT_FLOAT_EQ(nun.animator->GetFloat("Forward"), nun.brain->IdleSpeed);

    nun.patrol->ResumePatrolling();  // as scene content would
    Patrol(nun, 12.0, reached);
    // The two ends differ. At the far end the index goes from 3 straight back to 2, while at the
    // near end waypoint 0 is reached twice before the walk turns to 1. Only the first nine
    // arrivals are compared, as further ones may follow within the twelve seconds.
    EXPECT_EQ(std::vector<int>(reached.begin(), reached.begin() + 9), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 0, 1}));
    EXPECT_FALSE(Logged("Patrolling", LogLevel::Error));
}

TEST_F(PatrollingTest, ArrivalIsMeasuredInThreeDimensionsBoundaryIncluded) {
    GameObject& path = Path("Path", {{4, WayPointTask::NONE, 0}, {8, WayPointTask::NONE, 0}});
    // With a switch distance of 0.5, an enemy directly beneath is still a full unit away. A flat
    // distance would count this as reached.
    path.children()[0]->transform().SetPosition({4, 1.0f, 0});  // hangs a unit above the floor
    Enemy nun = Patroller(path, 0.5f);
    ASSERT_TRUE(baked);
    Begin();
    std::vector<int> reached;
    Patrol(nun, 4.0, reached);
    EXPECT_TRUE(reached.empty());
    EXPECT_NEAR(nun.object->transform().position().x, 4, 0.35f);  // stands beneath it for ever

    // Exactly SwitchDistance away counts as reached.
    const Vector3 at = nun.object->transform().position();
    // The distance is set to the measured value itself, so this passes only if the comparison
    // includes equality.
    nun.patrol->SwitchDistance = Vector3::Distance(at, path.children()[0]->transform().position());
    Patrol(nun, 0.05, reached);
    EXPECT_EQ(reached, std::vector<int>{0});
}

TEST_F(PatrollingTest, AWaitReachedWhileAResumeIsPendingSchedulesNothingNew) {
    GameObject& path = Path("Path", {{0, WayPointTask::WAIT, 2.0f}});
    Enemy nun = Patroller(path);
    ASSERT_TRUE(baked);
    // The first arrival falls in the first frame and schedules a resume two seconds later, at
    // about t = 2.
    Begin();
    EXPECT_TRUE(nun.patrol->IsInvoking("ResumePatrolling"));
    RunSeconds(1.0);
    // Resuming by hand at t = 1 brings a second arrival while the first resume is still pending.
    // Had that arrival scheduled its own, a stray resume would come at about t = 3.
    nun.patrol->ResumePatrolling();  // the single waypoint is reached again at once
    Step();
    EXPECT_EQ(WayPointLogs(), 2);
    // This reaches about t = 2.07, just past the first call, which causes the third arrival.
    RunSeconds(1.05);  // the first call still decides: two seconds after the first arrival
    EXPECT_EQ(WayPointLogs(), 3);
    // Now about t = 3.47, past the point where a stray resume would show. The last 0.6 seconds go
    // beyond t = 4, when the third arrival's own wait ends.
    RunSeconds(1.4);  // and the next wait runs its full two seconds from there, with no stray resume
    EXPECT_EQ(WayPointLogs(), 3);
    RunSeconds(0.6);
    EXPECT_EQ(WayPointLogs(), 4);
}

TEST_F(PatrollingTest, APendingResumeWinsOverAnyStateAttackIncluded) {
    GameObject& path = Path("Path", {{0, WayPointTask::WAIT, 0.5f}, {4, WayPointTask::NONE, 0}});
    Enemy nun = Patroller(path);
    ASSERT_TRUE(baked);
    Preferences::SetInt("attack", 1);  // someone has attacked already: this enemy fails nothing
    Begin();
    // The wait on waypoint 0 began in the first frame. When its half second is over, the resume
    // sets Patrolling again although the state was changed in between.
    nun.brain->SwitchState(AgentState::Attack);
    RunSeconds(0.6);
    EXPECT_EQ(nun.state(), AgentState::Patrolling);
    EXPECT_TRUE(nun.patrol->CanPatrol);
}

TEST_F(PatrollingTest, PathChangesKeepIndexAndDirectionWithinTheNewPath) {
    GameObject& longPath = Path("Long", {{0, WayPointTask::NONE, 0}, {2, WayPointTask::NONE, 0},
                                         {4, WayPointTask::NONE, 0}, {6, WayPointTask::NONE, 0}});
    GameObject& shortPath = Path("Short", {{1, WayPointTask::NONE, 0}, {3, WayPointTask::NONE, 0}});
    GameObject& otherLong = Path("Other", {{0, WayPointTask::NONE, 0}, {1, WayPointTask::NONE, 0},
                                           {2, WayPointTask::NONE, 0}, {3, WayPointTask::NONE, 0}});
    Enemy nun = Patroller(longPath);
    // Replaces the Patrolling start set by Patroller, so the enemy does not walk and the index
    // moves only through the calls below.
    nun.brain->StartState = AgentState::Drinking;
    Begin();
    // Two calls take the index from 0 to 2, and the change to another path of four keeps it there.
    nun.patrol->SwitchWayPoint();
    nun.patrol->SwitchWayPoint();
    nun.patrol->ChangewayPoint(&otherLong);
    EXPECT_EQ(nun.patrol->currentWayPointIndex(), 2);
    EXPECT_TRUE(nun.patrol->currentWaypoint() == otherLong.children()[2]);
    nun.patrol->SwitchWayPoint();
    EXPECT_EQ(nun.patrol->currentWayPointIndex(), 3);

    // Onto a path shorter than the kept index: the last waypoint, and the author is told.
    nun.patrol->ChangewayPoint(&shortPath);
    // Index 3 does not exist on a path of two, so it is pulled back to the last one, 1.
    EXPECT_EQ(nun.patrol->currentWayPointIndex(), 1);
    EXPECT_TRUE(nun.patrol->currentWaypoint() == shortPath.children()[1]);
    EXPECT_TRUE(nun.patrol->PatrolPointsParent == &shortPath);
    EXPECT_TRUE(Logged("Patrol path Short of Nun has no waypoint 3; continuing from waypoint 1", LogLevel::Warning));
    // From 1, the last index, a forward step cannot go on, so the direction flips and the index
    // becomes 0.
    nun.patrol->SwitchWayPoint();  // still going forward: turns at the end
    EXPECT_EQ(nun.patrol->currentWayPointIndex(), 0);
}

TEST_F(PatrollingTest, EmptyPathsAndBareWaypointsKeepTheEnemyRunning) {
    GameObject& empty = Object("Empty");
    Enemy nun = Patroller(empty);
    ASSERT_TRUE(baked);
    Begin();
    EXPECT_EQ(nun.state(), AgentState::Idle);  // no waypoints: idles on its first frame
    EXPECT_FALSE(nun.patrol->CanPatrol);

    // Resuming on an empty path warns but still sets Patrolling; the next frame finds no waypoint
    // and goes back to Idle.
    nun.patrol->ResumePatrolling();
    EXPECT_TRUE(Logged("ResumePatrolling on Nun: its patrol path has no waypoints", LogLevel::Warning));
    EXPECT_EQ(nun.state(), AgentState::Patrolling);
    Step();
    EXPECT_EQ(nun.state(), AgentState::Idle);
    EXPECT_FALSE(nun.patrol->CanPatrol);

    GameObject& bare = Object("Bare");
    // These children have a position but no EnemyWayPointBehaviour, so there is no task to read on
    // arrival.
    Object("Bare-0", &bare).transform().SetPosition({0, 0, 0});
    GameObject& second = Object("Bare-1", &bare);
    second.transform().SetPosition({3, 0, 0});
    nun.patrol->ChangewayPoint(&bare);
    nun.patrol->ResumePatrolling();
    std::vector<int> reached;
    Patrol(nun, 3.0, reached);
    // Reaching 0 and then 1 shows that a bare waypoint does not hold up the walk.
    EXPECT_EQ(std::vector<int>(reached.begin(), reached.begin() + 2), (std::vector<int>{0, 1}));
    EXPECT_TRUE(Logged("Waypoint Bare/Bare-0 has no EnemyWayPointBehaviour; passing it as NONE", LogLevel::Warning));
    EXPECT_FALSE(Logged("Patrolling", LogLevel::Error));
}

TEST_F(PatrollingTest, APatrollingEnemyThatLooksAndWatchesForDoorsAllocatesNothingPerFrame) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    // The far waypoint is 18 units off, so that the measured frames contain walking and no
    // arrival.
    GameObject& path = Path("Path", {{0, WayPointTask::NONE, 0}, {18, WayPointTask::NONE, 0}});
    Enemy nun = Patroller(path);
    ASSERT_TRUE(baked);
    GameObject& watched = PlayerBody({5, 0, 4});
    const ComponentType& type = EnemyAgentBehavior::StaticType();
    *static_cast<bool*>(type.FieldAddress(*nun.brain, *type.FindField("StartDetection"))) = true;  // as content may preset
    // A target together with the preset flag keeps the looking code busy, while CanDetect off
    // stops the sight of the player from ending the patrol.
    nun.brain->Target = &watched;
    nun.brain->CanDetect = false;
    // The first frames include start-up and the arrival at waypoint 0, which logs, so they are
    // left out of the count.
    Step(30);  // past the first waypoint and on its way to the far one
    AllocationCounter::Start();
    Step(120);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    // Confirms that the enemy was still patrolling at the end of the measured frames and had not
    // dropped to Idle, where less would run.
    EXPECT_EQ(nun.state(), AgentState::Patrolling);
}
