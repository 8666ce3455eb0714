/*
 * Runs enemies frame by frame on a small stage and checks when they notice the player, when they
 * attack and what that does to the level. A player inside the detection sphere starts detection, a
 * clear sight ray then turns the state to attack, and the attack's own action runs one frame later
 * and fails the level. Most tests build the enemy and its surroundings first, call Begin, and then
 * step, so frame counts are part of what is checked. Other tests cover the alert that skips
 * detection, the animator flags of the resting states, the door ray, and the warnings given when a
 * target or door behaviour is absent.
 */
#include "enemy/EnemyStage.h"
#include "platform/AudioSource.h"
#include "platform/Preferences.h"
#include "platform/Tween.h"
#include "world/DoorBehaviour.h"
#include "world/PersonalTween.h"

#include <cmath>

class EnemyAgentBehaviorTest : public EnemyStage {
protected:
    // Steps one frame at a time until the enemy attacks; returns the number of frames, or -1.
    int FramesUntilAttack(const Enemy& enemy, int limit, Vector3 playerStep = {}) {
        // Counts from 1, so a result of 1 means the enemy attacked in the very next frame. The
        // player moves before the frame is stepped, so each frame sees the new position.
        for (int frame = 1; frame <= limit; ++frame) {
            // A zero step leaves player untouched, so a test without a player may still count
            // frames. With any other step, player must be set and carry a CharacterController.
            if (playerStep != Vector3{}) player->GetComponent<CharacterController>()->Move(playerStep);
            Step();
            if (enemy.state() == AgentState::Attack) return frame;
        }
        return -1;
    }
    GameObject* player = nullptr;
};

TEST_F(EnemyAgentBehaviorTest, FailsTheFrameAfterItsSightRayFirstHitsThePlayerAndNeverBeforeTheVolume) {
    // The detection sphere has its default radius of 3, so a player at z = 10 starts well outside
    // it.
    Enemy nun = MakeEnemy("Nun", {0, 0, 0}, AgentState::Idle);
    player = &PlayerBody({0, 0, 10});
    Begin();
    // In plain view but outside the detection volume: nothing happens, at any distance.
    Step(120);
    EXPECT_FALSE(nun.brain->startDetection());
    EXPECT_EQ(nun.state(), AgentState::Idle);

    // At 0.1 a frame the player needs at most about 70 frames to come from 10 to the sphere's edge
    // at 3. The limit of 200 frames leaves ample room.
    const int frames = FramesUntilAttack(nun, 200, {0, 0, -0.1f});
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(nun.brain->startDetection());
    EXPECT_TRUE(nun.brain->Target == player);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(Logged("chase"));
    EXPECT_TRUE(Logged("attack state "));
    // The state has changed but its action has not run yet, which is why the failure count is
    // still 0 here and becomes 1 in the next frame.
    EXPECT_FALSE(Logged("attacking"));

    Step();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(Logged("attacking"));
    EXPECT_TRUE(nun.brain->cameraShake->activeSelf());
    EXPECT_FALSE(props->hintPanel->activeSelf());
    EXPECT_TRUE(nun.agent->enabled());
    EXPECT_TRUE(nun.agent->isStopped);
    EXPECT_EQ(Preferences::GetInt("attack"), 1);
    // It stops where it stands and stays in attack, failing nothing more.
    Step(60);
    EXPECT_EQ(nun.state(), AgentState::Attack);
    EXPECT_EQ(failures, 1);
    EXPECT_NEAR(Vector3::Distance(nun.object->transform().position(), {0, 0, 0}), 0, 1e-3);
}

TEST_F(EnemyAgentBehaviorTest, AWallOnTheSightLayersBlocksTheRayUntilItGoes) {
    Enemy nun = MakeEnemy("Nun", {0, 0, 0}, AgentState::Idle);
    // The wall fills z from 1.1 to 1.3 and is 4 wide and 4 high, so it covers the whole line from
    // the enemy's eyes to the player.
    GameObject& wall = Wall("Wall", {0, 1, 1.2f}, {4, 4, 0.2f});
    Wall("Glass", {0, 1, 1.6f}, {4, 4, 0.1f}, 12);  // not on the sight layers: seen through
    player = &PlayerBody({0, 0, 5});
    Begin();
    // Twenty-five steps of 0.1 bring the player from z = 5 to 2.5: inside the detection sphere,
    // yet still behind both wall and glass.
    Walk(*player, {0, 0, -0.1f}, 25);
    Step(30);
    EXPECT_TRUE(nun.brain->startDetection());
    EXPECT_EQ(nun.state(), AgentState::Idle);

    wall.SetActive(false);
    // Detection had already begun behind the wall, so the first frame with a free ray is enough.
    EXPECT_EQ(FramesUntilAttack(nun, 1), 1);
    Step();
    EXPECT_EQ(failures, 1);
}

TEST_F(EnemyAgentBehaviorTest, OnlyTheFirstAttackOfTheSceneFailsTheLevel) {
    Enemy first = MakeEnemy("Nun", {0, 0, 0}, AgentState::Chasing);
    Enemy second = MakeEnemy("Nurse", {10, 0, 0}, AgentState::Chasing);
    Begin();  // both turn to attack in their first frame, without seeing anyone
    EXPECT_EQ(first.state(), AgentState::Attack);
    EXPECT_EQ(second.state(), AgentState::Attack);
    EXPECT_EQ(failures, 0);
    Step();  // their second frame: the first in scene order wins the latch
    EXPECT_EQ(failures, 1);
    Step(30);
    EXPECT_EQ(failures, 1);
    // The camera shake belongs to the enemy that won. The other stays in its attack state without
    // any effect on the level.
    EXPECT_TRUE(first.brain->cameraShake->activeSelf());
    EXPECT_FALSE(second.brain->cameraShake->activeSelf());

    // A new director (a new GamePlay scene) re-arms the latch.
    Add<GamePlayHandler>(Object("NextDirector")).SetEnabled(false);
    // The "attack" preference is the latch: the first attack sets it to 1, and adding a
    // GamePlayHandler puts it back to 0 even though the handler is disabled straight away.
    EXPECT_EQ(Preferences::GetInt("attack"), 0);
    Step();
    // Both enemies are still in attack, so one of them takes the freed latch in the next frame.
    // The count rises by one and not by two.
    EXPECT_EQ(failures, 2);
}

TEST_F(EnemyAgentBehaviorTest, AlertBypassesDetectionAndCanDetect) {
    Enemy nun = MakeEnemy("Nun", {0, 0, 0}, AgentState::Idle);
    nun.brain->CanDetect = false;
    player = &PlayerBody({0, 0, 5});
    Begin();
    Walk(*player, {0, 0, -0.1f}, 25);
    Step(30);
    // With CanDetect off the sphere still records the player, but the state does not move on from
    // there.
    EXPECT_TRUE(nun.brain->startDetection());
    EXPECT_EQ(nun.state(), AgentState::Idle);

    // Scene content reaches it by name, with the object to chase.
    MethodArgument target;
    target.kind = ArgumentKind::Object;
    target.o = player;
    const MethodInfo* alert = nun.brain->Type().FindMethod("Alert_Enemy");
    ASSERT_NE(alert, nullptr);
    // The argument's kind is checked before the call, so that the object stored in target.o is
    // what the method is declared to take.
    ASSERT_EQ(alert->argument, ArgumentKind::Object);
    alert->invoke(*nun.brain, target);
    EXPECT_EQ(nun.state(), AgentState::Chasing);
    EXPECT_TRUE(nun.brain->Target == player);
    Step();
    EXPECT_EQ(nun.state(), AgentState::Attack);
    EXPECT_EQ(failures, 0);
    Step();
    EXPECT_EQ(failures, 1);
}

TEST_F(EnemyAgentBehaviorTest, StateActionsDriveTheAnimatorThroughTheFacade) {
    struct Row { AgentState start; AgentState after; bool sit, laying; float forward; };
    // Each row gives the state an enemy starts in, the state it holds after Begin, and the
    // animator values expected then. Only the idle row expects a Forward value, and it equals the
    // IdleSpeed of 0.25 set below.
    const Row rows[] = {
        {AgentState::Idle, AgentState::Idle, false, false, 0.25f},
        {AgentState::Patrolling, AgentState::Idle, false, false, 0},  // no waypoints: idles at once
        {AgentState::Sitting, AgentState::Sitting, true, false, 0},
        {AgentState::Sitting_Sleeping, AgentState::Sitting_Sleeping, false, true, 0},
        {AgentState::Drinking, AgentState::Drinking, false, false, 0},
        {AgentState::HeadAche, AgentState::HeadAche, false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.start));
        // The test framework has called SetUp once already. Calling it again for each row gives
        // every enemy a fresh stage, without the one from the row before.
        SetUp();
        Enemy nun = MakeEnemy("Nun", {0, 0, 0}, row.start);
        nun.brain->IdleSpeed = 0.25f;
        Begin();
        EXPECT_EQ(nun.state(), row.after);
        EXPECT_EQ(nun.animator->GetBool("Sit"), row.sit);
        EXPECT_EQ(nun.animator->GetBool("Laying"), row.laying);
        EXPECT_FLOAT_EQ(nun.animator->GetFloat("Forward"), row.forward);
        // The navigation agent must be off in all these states. The patrolling row is left out, so
        // nothing is claimed about its agent.
        EXPECT_FALSE(nun.agent->enabled() && row.start != AgentState::Patrolling);
    }
}

TEST_F(EnemyAgentBehaviorTest, SwitchingASeatedEnemyToIdleClearsSitOnTheNextFrame) {
    Enemy nun = MakeEnemy("Nun", {0, 0, 0}, AgentState::Sitting);
    Begin();
    Step(5);
    EXPECT_TRUE(nun.animator->GetBool("Sit"));
    // The switch records the old state at once, but Sit is cleared by the new state's action,
    // which runs with the next frame.
    nun.brain->SwitchState(AgentState::Idle);
    EXPECT_EQ(nun.states->PreviosState(), AgentState::Sitting);
    Step();
    EXPECT_FALSE(nun.animator->GetBool("Sit"));
}

TEST_F(EnemyAgentBehaviorTest, DoorRayOpensClosedDoorsOnlyAndReportsADoorWithoutBehaviour) {
    MakeEnemy("Nun", {0, 0, 0}, AgentState::Drinking);
    GameObject& door = Wall("Door", {0, 1, 1}, {1, 2, 0.1f}, kDoorLayer);
    door.SetTag("Door");
    Add<PersonalTween>(door).TargetVector = {0, 90, 0};
    Add<AudioSource>(door);
    DoorBehaviour& behaviour = Add<DoorBehaviour>(door);
    Begin();
    Step();
    EXPECT_TRUE(behaviour.IsOpen);
    // Open again only while closed: "False" is what each opening request logs.
    auto requests = [this] {
        int n = 0;
        // The comparison is a bool and adds 0 or 1, so n ends as the number of matching entries.
        for (const LogEntry& entry : log) n += entry.text == "False";
        return n;
    };
    Step(10);
    EXPECT_EQ(requests(), 1);
    // Marks the door closed by hand while it is still in front of the enemy, so a single frame
    // brings exactly one more request.
    behaviour.IsOpen = false;
    Step();
    EXPECT_EQ(requests(), 2);

    // The first door stands at z = 1, in front of the bare one at 1.2, and has to go before the
    // ray can reach it.
    door.SetActive(false);
    GameObject& bare = Wall("BareDoor", {0, 1, 1.2f}, {1, 2, 0.1f}, kDoorLayer);
    bare.SetTag("Door");
    Step(20);
    int warnings = 0;
    for (const LogEntry& entry : log) warnings += entry.text.find("has no DoorBehaviour") != std::string::npos;
    // The ray has twenty frames to meet the bare door, but it is reported once and not every
    // frame.
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Logged("Door " + bare.Path() + " seen by Nun has no DoorBehaviour", LogLevel::Warning));
    EXPECT_FALSE(Logged("EnemyAgentBehavior", LogLevel::Error));
}

TEST_F(EnemyAgentBehaviorTest, DistanceFromTargetWithoutATargetPatrolsAndIsInfinite) {
    Enemy nun = MakeEnemy("Nun", {0, 0, 0}, AgentState::Sitting);
    Begin();
    // The call does more than measure: without a target it also switches the state to patrolling
    // and logs a warning, which the next two lines check.
    EXPECT_TRUE(std::isinf(nun.brain->DistanceFromTarget()));
    EXPECT_EQ(nun.state(), AgentState::Patrolling);
    EXPECT_TRUE(Logged("DistanceFromTarget on Nun without a target", LogLevel::Warning));

    GameObject& target = Object("Target");
    target.transform().SetPosition({3, 4, 0});
    nun.brain->Target = &target;
    // The enemy has not been stepped since Begin and still stands at the origin, so the distance
    // to (3, 4, 0) is the square root of 9 + 16, which is 5.
    EXPECT_FLOAT_EQ(nun.brain->DistanceFromTarget(), 5);
}

TEST_F(EnemyAgentBehaviorTest, DetectionWithoutATargetLooksAtNothingAndTheEnemyCarriesOn) {
    Enemy nun = MakeEnemy("Nun", {0, 0, 0}, AgentState::Sitting);
    const ComponentType& type = EnemyAgentBehavior::StaticType();
    *static_cast<bool*>(type.FieldAddress(*nun.brain, *type.FindField("StartDetection"))) = true;  // preset, no Target
    Begin();
    Step(10);
    EXPECT_TRUE(nun.animator->GetBool("Sit"));  // the state's action still runs
    EXPECT_EQ(Messages(LogLevel::Error).size(), 0u);
    int warnings = 0;
    // Detection runs without a target in all ten frames, yet the warning is given a single time.
    for (const std::string& text : Messages(LogLevel::Warning)) warnings += text == "EnemyAgentBehavior on Nun detects without a Target";
    EXPECT_EQ(warnings, 1);
}
