/*
 * Walks agents and the player body over a mesh baked from a small floor with a wall across it, and
 * checks where they end up. SetUp builds the two boxes and bakes by hand, as no scene is loaded; a
 * test that adds level geometry has to bake again before the mesh knows of it. Agents and players
 * are then placed, given a destination or input, and stepped at 60 frames a second. The player
 * tests reuse the same level, but move a character controller, which colliders can stop even where
 * the mesh is open.
 */
#include <algorithm>
#include <cmath>

#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/TouchControlsSystem.h"
#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/FirstPersonController.h"
#include "platform/NavMeshAgent.h"
#include "platform/Rigidbody.h"
#include "support/EngineFixture.h"

// A 20 m square floor (top at y = 0) with a wall across the middle, 12 m wide, leaving gaps at the sides.
class NavigationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->AddSystem(std::make_unique<PhysicsWorld>());
        navigation = &engine->AddSystem(std::make_unique<NavigationSystem>());
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20}).levelGeometry = true;
        Box("Wall", {0, 1, 0}, {12, 2, 0.5f});
        ASSERT_TRUE(navigation->Bake(*engine));
    }
    // Built inactive and switched on last, so that the collider goes live with its position and
    // size already set.
    BoxCollider& Box(const char* name, Vector3 position, Vector3 size) {
        GameObject& object = Object(name, nullptr, false);
        object.transform().SetPosition(position);
        BoxCollider& box = Add<BoxCollider>(object);
        box.size = size;
        object.SetActive(true);
        return box;
    }
    NavMeshAgent& Agent(Vector3 position) {
        GameObject& object = Object("Nun");
        object.transform().SetPosition(position);
        return Add<NavMeshAgent>(object);
    }
    // Runs until the agent has no path left, or `seconds` pass; fails if it ever stands on the wall's line.
    void WalkOut(NavMeshAgent& agent, double seconds) {
        // Each Step counts as a sixtieth of a second, so `seconds` is game time and not time on
        // the clock.
        for (double t = 0; t < seconds && agent.hasPath(); t += 1.0 / 60) {
            Step();
            const Vector3 at = agent.transform().position();
            // The wall is 0.5 m thick, so its faces lie at z = ±0.25; the band of 0.5 takes in a
            // little ground on both sides. Its ends are at x = ±6, half of its 12 m.
            if (std::fabs(at.z) < 0.5f) {
                ASSERT_GT(std::fabs(at.x), 6.0f) << "walked through the wall at " << at.x;
            }
        }
    }
    NavigationSystem* navigation = nullptr;
};

TEST_F(NavigationTest, AgentReachesADestinationAroundAWall) {
    NavMeshAgent& agent = Agent({0, 0, -5});
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent.hasPath());
    // Even touching the wall's end at x = 6 takes 2 × √(6² + 5²), about 15.6 m, so 14 separates
    // the detour from the straight line with room to spare.
    EXPECT_GT(agent.remainingDistance(), 14.0f);  // around the wall's end, not the straight 10 m
    WalkOut(agent, 10);
    const Vector3 at = agent.transform().position();
    EXPECT_NEAR(at.x, 0, 0.1f);
    EXPECT_NEAR(at.z, 5, 0.1f);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0);
}

TEST_F(NavigationTest, GroundUnderAndOnTopOfObstaclesIsNotWalkable) {
    Vector3 onMesh;
    EXPECT_TRUE(navigation->SamplePosition({0, 0, -5}, 0.2f, onMesh));
    // The mesh follows the floor only roughly in height, hence the wide tolerance.
    EXPECT_NEAR(onMesh.y, 0, 0.15f);
    EXPECT_FALSE(navigation->SamplePosition({0, 0, 0}, 0.2f, onMesh));  // under the wall
    EXPECT_FALSE(navigation->SamplePosition({0, 2, 0}, 0.2f, onMesh));  // on its top
    // The search reaches 0.2 m, to z = -0.8 at best. That is still only 0.55 m from the wall's
    // face at -0.25, so the mesh has to begin further out than that.
    EXPECT_FALSE(navigation->SamplePosition({0, 0, -0.6f}, 0.2f, onMesh));  // within an agent's radius of it
}

TEST_F(NavigationTest, StoppedAgentHaltsOnItsPathThenResumesIt) {
    NavMeshAgent& agent = Agent({-8, 0, -5});
    ASSERT_TRUE(agent.SetDestination({8, 0, -5}));
    RunSeconds(1);
    const Vector3 halted = agent.transform().position();
    // One second covers a full `speed` metres, so there is no slow start to allow for.
    EXPECT_NEAR(halted.x, -8 + agent.speed, 0.1f);
    agent.isStopped = true;
    const float left = agent.remainingDistance();
    RunSeconds(1);
    // Compared exactly: a stopped agent may not drift at all, yet it keeps its path and the
    // distance left on it.
    EXPECT_EQ(agent.transform().position(), halted);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FLOAT_EQ(agent.remainingDistance(), left);
    ASSERT_TRUE(agent.SetDestination({8, 0, -5}));  // asked again while stopped: still stopped
    RunSeconds(0.5);
    EXPECT_EQ(agent.transform().position(), halted);
    agent.isStopped = false;
    RunSeconds(1);
    EXPECT_NEAR(agent.transform().position().x, halted.x + agent.speed, 0.1f);
    // Only the seconds spent walking count: 1 + 1 + 3 = 5 for the 16 m from x = -8 to 8.
    RunSeconds(3);
    EXPECT_NEAR(agent.transform().position().x, 8, 0.05f);
}

TEST_F(NavigationTest, DisabledAgentDoesNotMoveAndRefusesDestinations) {
    NavMeshAgent& agent = Agent({-8, 0, -5});
    ASSERT_TRUE(agent.SetDestination({8, 0, -5}));
    // Gets the agent under way first, so that disabling it interrupts a walk in progress.
    Step(10);
    agent.SetEnabled(false);
    const Vector3 at = agent.transform().position();
    RunSeconds(1);
    EXPECT_EQ(agent.transform().position(), at);
    // The refused call leaves no path behind, so enabling the agent does not resume the old walk
    // and a new destination is needed.
    EXPECT_FALSE(agent.SetDestination({0, 0, -8}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_TRUE(Logged("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.",
                       LogLevel::Error));
    agent.SetEnabled(true);
    ASSERT_TRUE(agent.SetDestination({0, 0, -8}));
    RunSeconds(4);
    EXPECT_NEAR(agent.transform().position().z, -8, 0.05f);
}

TEST_F(NavigationTest, CollidersOfAgentsAreNotBakedAsObstacles) {
    NavMeshAgent& agent = Agent({-8, 0, -5});
    // The capsule is raised by 1 to stand on the floor, where as an obstacle it would cut a hole
    // around the agent. The mesh from SetUp predates it, hence the second bake.
    Add<CapsuleCollider>(agent.gameObject()).center = {0, 1, 0};
    ASSERT_TRUE(navigation->Bake(*engine));
    Vector3 onMesh;
    EXPECT_TRUE(navigation->SamplePosition({-8, 0, -5}, 0.2f, onMesh));  // no hole where it stands
    EXPECT_TRUE(agent.SetDestination({8, 0, -5}));
}

TEST_F(NavigationTest, ADestinationCutOffIsApproachedAsFarAsTheMeshGoes) {
    // The island spans x = 28 to 32 and the floor ends at x = 10, so no path can join them.
    Box("Island", {30, -0.5f, -5}, {4, 1, 4}).levelGeometry = true;
    ASSERT_TRUE(navigation->Bake(*engine));
    NavMeshAgent& agent = Agent({-8, 0, -5});
    // An agent accepts a destination it cannot reach and walks to the near end of the gap; the
    // player's MoveTo, tested further down, refuses one.
    ASSERT_TRUE(agent.SetDestination({30, 0, -5}));
    RunSeconds(8);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(agent.transform().position().x, 9.4f, 0.3f);  // the floor's edge, less an agent's radius
    Vector3 corners[NavMeshAgent::kMaxCorners];
    // Starts out true so that the false below has to come from FindPath. A path cut short by a
    // full buffer is reported just like one cut off by a gap.
    bool reaches = true;
    EXPECT_EQ(navigation->FindPath({0, 0, -5}, {0, 0, 5}, corners, 1, reaches), 1);
    EXPECT_FALSE(reaches);  // more corners than room for them
}

TEST_F(NavigationTest, AgentOffTheMeshIsRefused) {
    // The floor ends 10 m from the centre, so there is no mesh anywhere near this point.
    NavMeshAgent& agent = Agent({50, 0, 50});
    EXPECT_FALSE(agent.SetDestination({0, 0, -5}));
    EXPECT_TRUE(Logged("placed on a NavMesh", LogLevel::Error));
}

TEST_F(NavigationTest, AgentsTurnTowardsWhereTheyWalk) {
    NavMeshAgent& agent = Agent({-8, 0, -5});
    ASSERT_TRUE(agent.SetDestination({8, 0, -5}));
    RunSeconds(1);
    EXPECT_NEAR(agent.transform().forward().x, 1, 1e-3f);
}

// Uses the bare fixture and never calls Bake: loading the scene has to do it, after the builder
// has run, or the floor would be missing from the mesh.
TEST_F(EngineFixture, SceneLoadBakesTheMeshFromTheSceneJustBuilt) {
    NavigationSystem& navigation = engine->AddSystem(std::make_unique<NavigationSystem>());
    engine->RegisterScene("GamePlay", [](Engine& e) {
        GameObject& floor = e.CreateObject("Floor");
        BoxCollider& box = floor.AddComponent<BoxCollider>();
        box.size = {40, 1, 40};
        box.levelGeometry = true;
    });
    EXPECT_FALSE(navigation.hasMesh());
    ASSERT_TRUE(engine->LoadSceneImmediately("GamePlay"));
    EXPECT_TRUE(navigation.hasMesh());
    Vector3 onMesh;
    // The box is centred on the origin and 1 m high, so its top is at y = 0.5.
    EXPECT_TRUE(navigation.SamplePosition({15, 0.5f, -15}, 0.2f, onMesh));
}

// ---- The player body ----------------------------------------------------------------------------

class PlayerBodyTest : public NavigationTest {
protected:
    // The position is the middle of the body, so y = 1 stands it on the floor. Components and
    // camera are all in place before the object goes active.
    FirstPersonController& Player(Vector3 position) {
        GameObject& player = Object("Player", nullptr, false);
        player.transform().SetPosition(position);
        Add<CharacterController>(player);
        FirstPersonController& body = Add<FirstPersonController>(player);
        Object("Camera", &player).transform().SetLocalPosition({0, 0.8f, 0});
        player.SetActive(true);
        return body;
    }
};

// Never faster than the walk speed, corners included.
TEST_F(PlayerBodyTest, MoveToWalksThePlayerAlongAPathAroundTheWall) {
    FirstPersonController& player = Player({0, 1, -5});
    ASSERT_TRUE(player.MoveTo({0, 0, 5}));
    float longestStep = 0;
    for (int frame = 0; frame < 600 && player.isWalking(); ++frame) {
        const Vector3 before = player.transform().position();
        Step();
        const Vector3 step = player.transform().position() - before;
        // Height is left out, so that settling onto the floor does not count as walking speed.
        longestStep = std::max(longestStep, std::hypot(step.x, step.z));
    }
    EXPECT_LE(longestStep, player.walkSpeed / 60 + 1e-4f);
    // Keeps the limit above meaningful: a body that merely crept along would pass it too.
    EXPECT_GT(longestStep, player.walkSpeed / 60 * 0.9f);
    const Vector3 at = player.transform().position();
    EXPECT_FALSE(player.isWalking());
    EXPECT_NEAR(at.x, 0, 0.1f);
    EXPECT_NEAR(at.z, 5, 0.1f);
    EXPECT_NEAR(at.y, 1, 0.05f);  // standing on the floor
}

// A target the mesh does not reach is reported as such, and nothing is walked.
TEST_F(PlayerBodyTest, AnUnreachableTargetIsReportedAndNotWalkedTowards) {
    Box("Island", {30, -0.5f, -5}, {4, 1, 4}).levelGeometry = true;
    ASSERT_TRUE(navigation->Bake(*engine));
    FirstPersonController& player = Player({-8, 1, -5});
    EXPECT_FALSE(player.MoveTo({30, 0, -5}));
    EXPECT_FALSE(player.isWalking());
}

// A path of more corners than the walk holds is walked in parts, each planned where the last ended.
TEST_F(PlayerBodyTest, AWalkLongerThanItsCornersIsPlannedAgainAndReachesItsEnd) {
    Box("Maze", {100, -0.5f, 20}, {12, 1, 44}).levelGeometry = true;
    // Each wall spans 9 of the maze's 12 m and is shifted by 1.5 to alternate sides. Wall 0 covers
    // x = 94 to 103 and leaves a gap up to 106; wall 1 covers 97 to 106 and leaves one from 94.
    // The way therefore zigzags and gains corners at each wall.
    for (int i = 0; i < 18; ++i) Box("MazeWall", {100 + (i % 2 == 0 ? -1.5f : 1.5f), 1, 1.0f + 2.2f * i}, {9, 2, 0.4f});
    ASSERT_TRUE(navigation->Bake(*engine));
    const Vector3 start{100, 1, -0.5f}, end{100, 0, 40.5f};
    Vector3 corners[FirstPersonController::kMaxCorners];
    bool reaches = true;
    // Checks first that the path really overflows the buffer; otherwise the walk would fit in one
    // plan and the test would prove nothing.
    ASSERT_EQ(navigation->FindPath(start, end, corners, FirstPersonController::kMaxCorners, reaches),
              FirstPersonController::kMaxCorners);
    ASSERT_FALSE(reaches);
    FirstPersonController& player = Player(start);
    ASSERT_TRUE(player.MoveTo(end));
    for (int frame = 0; frame < 60 * 120 && player.isWalking(); ++frame) Step();
    EXPECT_FALSE(player.isWalking());
    EXPECT_NEAR(player.transform().position().x, end.x, 0.1f);
    EXPECT_NEAR(player.transform().position().z, end.z, 0.1f);
}

TEST_F(PlayerBodyTest, AWalkHeldUpByAClosedDoorEnds) {
    // Doors move, so they carry a kinematic body and the bake walks through them.
    GameObject& door = Object("Door", nullptr, false);
    door.transform().SetPosition({-8, 1, 0});
    Add<Rigidbody>(door).isKinematic = true;
    // At 4 m wide it fills x = -10 to -6, the whole gap between the floor's edge and the wall. No
    // bake follows, so the planned path still leads straight through.
    Add<BoxCollider>(door).size = {4, 2, 0.5f};
    door.SetActive(true);
    FirstPersonController& player = Player({-8, 1, -5});
    ASSERT_TRUE(player.MoveTo({-8, 0, 5}));
    RunSeconds(3);
    EXPECT_FALSE(player.isWalking());
    // The door's face is at z = -0.25 and the capsule's radius is 0.5, which stops the body at
    // about -0.75.
    EXPECT_LT(player.transform().position().z, -0.7f);
}

TEST_F(PlayerBodyTest, MoveInputWalksTheWayTheBodyFacesAndLookTurnsBodyAndCamera) {
    FirstPersonController& player = Player({-8, 1, -5});
    // Set once for a single step: were it applied again on later frames, the body would keep
    // turning and could not hold z = -5 below.
    player.input.look = {90, 30};  // right a quarter turn, and up
    Step();
    // Only the turn goes to the body. With the 30 degrees of pitch on it as well, forward.x would
    // be cos 30°, about 0.87.
    EXPECT_NEAR(player.transform().forward().x, 1, 1e-3f);
    EXPECT_FLOAT_EQ(player.pitch(), -30);
    GameObject& camera = *player.gameObject().children().front();
    // Looking up is negative pitch, and the camera's angle reads -30 as 360 - 30 = 330.
    EXPECT_NEAR(camera.transform().localEulerAngles().x, 330, 1e-2f);
    for (int frame = 0; frame < 60; ++frame) {
        player.input.move = {0, 1};
        Step();
    }
    EXPECT_NEAR(player.transform().position().x, -8 + player.walkSpeed, 0.15f);
    EXPECT_NEAR(player.transform().position().z, -5, 1e-3f);
}

TEST_F(PlayerBodyTest, PlayerFallsOntoTheFloorAndIsStoppedByTheWall) {
    // Starts 2 m above its standing height, and at x = 2 it faces the wall, which reaches to x =
    // 6.
    FirstPersonController& player = Player({2, 3, -3});
    RunSeconds(1.5);
    EXPECT_NEAR(player.transform().position().y, 1, 0.05f);
    for (int frame = 0; frame < 120; ++frame) {
        player.input.move = {0, 1};
        Step();
    }
    EXPECT_LT(player.transform().position().z, -0.75f + 1e-3f);  // the wall's face less the capsule's radius
}

TEST_F(PlayerBodyTest, TouchControlsWalkAndTurnThePlayer) {
    FirstPersonController& player = Player({-8, 1, -5});
    ScriptedTouchInput& touch = *TouchControlsSystem::Of(*engine).scripted();
    touch.SetLookDelta({1.5f, 0});  // degrees each frame
    // 60 frames of 1.5 degrees make the quarter turn.
    Step(60);
    EXPECT_NEAR(player.transform().eulerAngles().y, 90, 1e-2f);
    // A scripted value stays until it is replaced, so the look has to be cleared or the player
    // would walk in a curve.
    touch.SetLookDelta({});
    touch.SetMovement({0, 1});
    RunSeconds(1);
    touch.SetMovement({});
    // Ten more frames show that letting go stops the body: walking on would add a sixth of
    // walkSpeed to x.
    Step(10);
    EXPECT_NEAR(player.transform().position().x, -8 + player.walkSpeed, 0.15f);
}
