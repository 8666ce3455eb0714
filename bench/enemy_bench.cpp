// 100 enemies in one scene, each patrolling two waypoints with its navigation agent, casting its sight
// ray at the player and its door ray ahead, and driving its animator: the cost of a whole frame with
// them, and of the same scene's frame without them, so the enemies' share is the difference.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "enemy/AnimatorHandler.h"
#include "enemy/EnemyAgentBehavior.h"
#include "enemy/EnemyWayPointBehaviour.h"
#include "enemy/Patrolling.h"
#include "enemy/States.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Animator.h"
#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/NavMeshAgent.h"

namespace {
// With the spacing below, enemy 37 stands in column 7, row 3, at x 70, z 30.
constexpr int kSide = 10;  // 10 x 10 enemies
constexpr float kSpacing = 10;
constexpr int kWallLayer = 8;
constexpr int kDoorLayer = 9;

// The box stays inactive until its layer, position and size are set, so the collider first becomes
// active with its final shape. The ground flag goes straight into levelGeometry: on for the floor,
// off for the walls.
GameObject& Box(Engine& e, const std::string& name, Vector3 position, Vector3 size, int layer, bool ground) {
    GameObject& box = e.CreateObject(name);
    box.SetActive(false);
    box.SetLayer(layer);
    box.transform().SetPosition(position);
    BoxCollider& collider = box.AddComponent<BoxCollider>();
    collider.size = size;
    collider.levelGeometry = ground;
    box.SetActive(true);
    return box;
}

// Stands in the middle of the floor, between the walls at x 37 and x 47. The capsule's centre is
// raised by 1 because the object's own position is at floor height.
GameObject& Player(Engine& e) {
    GameObject& player = e.CreateObject("Player");
    player.SetActive(false);
    player.SetTag("Player");
    player.transform().SetPosition({45, 0, 45});
    CharacterController& capsule = player.AddComponent<CharacterController>();
    capsule.center = {0, 1, 0};
    player.SetActive(true);
    return player;
}

// Builds one enemy with its own path. The enemy is inactive while its components are added and
// wired, and is activated last, so nothing that runs on activation sees a half-filled field.
void Enemy(Engine& e, int index, GameObject& player) {
    const float x = static_cast<float>(index % kSide) * kSpacing;
    const float z = static_cast<float>(index / kSide) * kSpacing;
    const std::string name = "Enemy" + std::to_string(index);
    // The path is a root object and not a child of the enemy; as a child it would carry the
    // waypoints along with the walker.
    GameObject& path = e.CreateObject(name + "-Path");
    for (int i = 0; i < 2; ++i) {
        GameObject& waypoint = e.CreateObject(name + "-Waypoint" + std::to_string(i), &path);
        // The first waypoint is the enemy's own starting point and the second lies 4 m along x.
        // Enemy 37 walks between x 70 and x 74, short of the wall at x 77.
        waypoint.transform().SetPosition({x + 4.0f * static_cast<float>(i), 0, z});
        waypoint.AddComponent<EnemyWayPointBehaviour>();
    }
    GameObject& enemy = e.CreateObject(name);
    enemy.SetActive(false);
    enemy.SetLayer(2);
    enemy.transform().SetPosition({x, 0, z});
    GameObject& eye = e.CreateObject("Eye", &enemy);
    eye.transform().SetLocalPosition({0, 1.6f, 0});
    GameObject& front = e.CreateObject("Front", &enemy);
    front.transform().SetLocalPosition({0, 1.0f, 0});
    Animator& animator = enemy.AddComponent<Animator>();
    // The parameters are declared before the components that drive the animator are added.
    for (const char* p : {"Forward", "Turn"}) animator.AddFloatParameter(p);
    for (const char* p : {"Sit", "Laying", "DAC", "scared", "Looking", "Kick"}) animator.AddBoolParameter(p);
    enemy.AddComponent<NavMeshAgent>();
    enemy.AddComponent<AnimatorHandler>();
    enemy.AddComponent<States>();
    Patrolling& patrol = enemy.AddComponent<Patrolling>();
    patrol.PatrolPointsParent = &path;
    patrol.SwitchDistance = 0.3f;
    EnemyAgentBehavior& brain = enemy.AddComponent<EnemyAgentBehavior>();
    brain.StartState = AgentState::Patrolling;
    brain.PlayerLookPoint = &eye;
    brain.PlayerLookDistance = 30;
    // Bits 0 and 8, a mask of 257: the sight ray can meet the default layer and the walls, but not
    // the enemies themselves, which are on layer 2.
    brain.PlayerLookLayerMask = (1 << 0) | (1 << kWallLayer);
    brain.FrontLookPoint = &front;
    brain.FrontLookDistance = 1.5f;
    // Box is not called with the door layer in this scene, so the door ray is paid for without
    // meeting a door.
    brain.FrontLookLayerMask = 1 << kDoorLayer;
    // Detection has started and the ray is cast every frame; the enemies only look, they never chase.
    const ComponentType& type = EnemyAgentBehavior::StaticType();
    *static_cast<bool*>(type.FieldAddress(brain, *type.FindField("StartDetection"))) = true;
    brain.Target = &player;
    brain.CanDetect = false;
    enemy.SetActive(true);
}

// Enemies patrolling with an agent that has a path: the scene measures what it claims to.
int Walking(const Engine& engine) {
    int walking = 0;
    // Goes through every object in the engine; floor, walls, waypoints and the like drop out
    // because they lack one of the two components.
    for (GameObject* object : engine.objects()) {
        const States* states = object->GetComponent<States>();
        const NavMeshAgent* agent = object->GetComponent<NavMeshAgent>();
        // The state alone is not enough: an enemy set to patrol whose agent has no path stands
        // still and is not counted.
        if (states && agent && states->CurrentState() == AgentState::Patrolling && agent->hasPath()) ++walking;
    }
    return walking;
}

// Floor, walls, player, bake and warm-up are the same for both values of the flag, which is what
// makes the two frame times comparable. Anything added here for the enemies alone belongs under
// the flag.
std::unique_ptr<Engine> Scene(bool withEnemies) {
    auto engine = std::make_unique<Engine>();
    engine->AddSystem(std::make_unique<PhysicsWorld>());
    NavigationSystem& navigation = engine->AddSystem(std::make_unique<NavigationSystem>());
    // Its top face is at y 0, where the player and enemies are placed, and it spans -15 to 105 on
    // both axes, past the outermost waypoint at x 94.
    Box(*engine, "Floor", {45, -0.1f, 45}, {120, 0.2f, 120}, 0, true);
    for (int i = 0; i < kSide; ++i)
        Box(*engine, "Wall" + std::to_string(i), {kSpacing * static_cast<float>(i) + 7, 1, 45}, {0.2f, 2, 80}, kWallLayer, false);
    GameObject& player = Player(*engine);
    if (withEnemies)
        for (int i = 0; i < kSide * kSide; ++i) Enemy(*engine, i, player);
    // Baked after all boxes exist and before the first frame, so the patrols have a mesh when the
    // frames begin.
    navigation.Bake(*engine);
    engine->RunFrames(120);  // everyone started and walking
    return engine;
}
}  // namespace

static void BM_FrameWith100Enemies(benchmark::State& state) {
    std::unique_ptr<Engine> engine = Scene(true);
    const int walking = Walking(*engine);
    // If even one of the 100 is not walking, the run is reported as an error and the timed loop
    // below is not entered.
    if (walking != kSide * kSide) state.SkipWithError(("only " + std::to_string(walking) + " enemies patrol").c_str());
    for (auto _ : state) engine->RunFrame();
}
BENCHMARK(BM_FrameWith100Enemies)->Unit(benchmark::kMicrosecond);

// Needs no check for walkers, as this scene has none. The same engine runs on from one iteration
// to the next, as in the benchmark above.
static void BM_FrameWithoutEnemies(benchmark::State& state) {
    std::unique_ptr<Engine> engine = Scene(false);
    for (auto _ : state) engine->RunFrame();
}
BENCHMARK(BM_FrameWithoutEnemies)->Unit(benchmark::kMicrosecond);
