// Enemies in one scene (100, 1,000 and 10,000 on a square grid), each patrolling two waypoints with its
// navigation agent, casting its sight ray at the player and its door ray ahead, and driving its
// animator: the cost of a whole frame with them, and of the same scene's frame without them, so the
// enemies' share is the difference; "per_enemy_us" gives it per enemy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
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

void Enemy(Engine& e, int index, int side, GameObject& player) {
    const float x = static_cast<float>(index % side) * kSpacing;
    const float z = static_cast<float>(index / side) * kSpacing;
    const std::string name = "Enemy" + std::to_string(index);
    GameObject& path = e.CreateObject(name + "-Path");
    for (int i = 0; i < 2; ++i) {
        GameObject& waypoint = e.CreateObject(name + "-Waypoint" + std::to_string(i), &path);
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
    brain.PlayerLookLayerMask = (1 << 0) | (1 << kWallLayer);
    brain.FrontLookPoint = &front;
    brain.FrontLookDistance = 1.5f;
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

// A `side` x `side` grid of enemies 10 m apart on one floor, with a wall between each column.
std::unique_ptr<Engine> Scene(int side, bool withEnemies) {
    auto engine = std::make_unique<Engine>();
    engine->logListeners.push_back([](const LogEntry&) {});
    engine->AddSystem(std::make_unique<PhysicsWorld>());
    NavigationSystem& navigation = engine->AddSystem(std::make_unique<NavigationSystem>());
    // Coarser cells on the larger grounds keep the bake's memory in bounds; agents walk alike.
    navigation.settings.cellSize = 0.2f * std::max(1.0f, std::sqrt(static_cast<float>(side) / 10));
    const float extent = kSpacing * static_cast<float>(side);
    const float middle = extent / 2 - kSpacing / 2;
    Box(*engine, "Floor", {middle, -0.1f, middle}, {extent + 20, 0.2f, extent + 20}, 0, true);
    for (int i = 0; i < side; ++i)
        Box(*engine, "Wall" + std::to_string(i), {kSpacing * static_cast<float>(i) + 7, 1, middle},
            {0.2f, 2, extent - 20}, kWallLayer, false);
    GameObject& player = Player(*engine);
    player.transform().SetPosition({middle, 0, middle});
    if (withEnemies)
        for (int i = 0; i < side * side; ++i) Enemy(*engine, i, side, player);
    navigation.Bake(*engine);
    engine->RunFrames(120);  // everyone started and walking
    return engine;
}

double SecondsPerFrame(Engine& engine, int frames) {
    const auto began = std::chrono::steady_clock::now();
    engine.RunFrames(frames);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / frames;
}
}  // namespace

// A frame with the enemies; "per_enemy_us" subtracts the same scene's frame without them (measured
// first: only one engine may run at a time) and divides by the number of enemies.
static void BM_FrameWithEnemies(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(count))));
    double empty = 0;
    {
        std::unique_ptr<Engine> engine = Scene(side, false);
        empty = SecondsPerFrame(*engine, 200);
    }
    std::unique_ptr<Engine> engine = Scene(side, true);
    const int walking = Walking(*engine);
    if (walking != side * side) state.SkipWithError(("only " + std::to_string(walking) + " enemies patrol").c_str());
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) engine->RunFrame();
    const double full =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / static_cast<double>(state.iterations());
    state.counters["per_enemy_us"] = (full - empty) * 1e6 / (side * side);
    state.counters["empty_frame_us"] = empty * 1e6;
}
BENCHMARK(BM_FrameWithEnemies)->Arg(100)->Arg(1024)->Arg(10000)->Unit(benchmark::kMicrosecond);
