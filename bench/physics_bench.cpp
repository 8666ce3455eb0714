// Physics costs: the enemies' rays in a level of boxes, and a frame's physics phase.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"

namespace {
struct Level {
    std::unique_ptr<Engine> engine;
    std::vector<Vector3> enemies;
};

// 500 boxes scattered over 100 m x 100 m, and 100 enemy positions between them.
Level MakeLevel() {
    Level level;
    level.engine = std::make_unique<Engine>();
    level.engine->logListeners.push_back([](const LogEntry&) {});
    level.engine->AddSystem(std::make_unique<PhysicsWorld>());
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-50, 50), extent(0.5f, 4);
    GameObject& floor = level.engine->CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {100, 1, 100};
    for (int i = 1; i < 500; ++i) {
        GameObject& box = level.engine->CreateObject("Box");
        box.SetActive(false);
        box.transform().SetPosition({across(random), 1, across(random)});
        BoxCollider& collider = box.AddComponent<BoxCollider>();
        collider.size = {extent(random), 2, extent(random)};
        collider.levelGeometry = true;
        box.SetActive(true);
    }
    for (int i = 0; i < 100; ++i) level.enemies.push_back({across(random), 1.5f, across(random)});
    level.engine->RunFrames(2);
    return level;
}
}  // namespace

// 200 rays a frame: each of 100 enemies casts a 30 m sight ray at the player and a 2 m door ray.
static void BM_EnemyRaysInALevelOf500Boxes(benchmark::State& state) {
    Level level = MakeLevel();
    const Vector3 player{0, 1, 0};
    int hits = 0;
    for (auto _ : state) {
        for (const Vector3& enemy : level.enemies) {
            RaycastHit hit;
            hits += Physics::Raycast(enemy, player - enemy, hit, 30, Physics::DefaultRaycastLayers);
            hits += Physics::Raycast(enemy, {0, 0, 1}, hit, 2, Physics::DefaultRaycastLayers);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetLabel("200 rays per iteration");
}
BENCHMARK(BM_EnemyRaysInALevelOf500Boxes)->Unit(benchmark::kMillisecond);

// One fixed physics step with the 500 boxes, 20 bodies falling on the floor and 50 triggers.
static void BM_PhysicsStepInALevelOf500Boxes(benchmark::State& state) {
    Level level = MakeLevel();
    Engine& engine = *level.engine;
    for (int i = 0; i < 50; ++i) {
        GameObject& zone = engine.CreateObject("Zone");
        zone.transform().SetPosition(level.enemies[static_cast<std::size_t>(i)]);
        zone.AddComponent<BoxCollider>().isTrigger = true;
    }
    for (int i = 0; i < 20; ++i) {
        GameObject& body = engine.CreateObject("Crate");
        body.transform().SetPosition(level.enemies[static_cast<std::size_t>(50 + i)] + Vector3{0, 3, 0});
        body.AddComponent<Rigidbody>();
        body.AddComponent<SphereCollider>();
    }
    engine.RunFrames(60);
    PhysicsWorld& world = *engine.GetSystem<PhysicsWorld>();
    for (auto _ : state) {
        engine.RunFrame();  // 1/60 s: a step in most frames
        benchmark::DoNotOptimize(world.colliderCount());
    }
}
BENCHMARK(BM_PhysicsStepInALevelOf500Boxes)->Unit(benchmark::kMillisecond);

// The player's capsule walking through the level of 500 boxes with gravity pressing it on the floor:
// one collide-and-slide move (up to four capsule sweeps), the call every frame of play makes.
static void BM_PlayerCapsuleMoveInALevelOf500Boxes(benchmark::State& state) {
    Level level = MakeLevel();
    Engine& engine = *level.engine;
    GameObject& player = engine.CreateObject("Player");
    player.SetActive(false);
    player.transform().SetPosition({0, 0.05f, 0});
    CharacterController& capsule = player.AddComponent<CharacterController>();
    capsule.center = {0, 1, 0};
    player.SetActive(true);
    engine.RunFrames(2);
    float angle = 0;
    int flags = 0;
    for (auto _ : state) {
        angle += 0.01f;
        flags |= capsule.Move({std::cos(angle) * 0.08f, -0.05f, std::sin(angle) * 0.08f});
    }
    benchmark::DoNotOptimize(flags);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("per move");
}
BENCHMARK(BM_PlayerCapsuleMoveInALevelOf500Boxes);
