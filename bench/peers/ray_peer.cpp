// The enemies' rays (a 30 m sight ray at the player and a 2 m door ray ahead) in a level of 500 boxes,
// cast through the engine and through a plain Bullet collision world holding the same boxes.
#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "PeerTable.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Collider.h"
#include "platform/Physics.h"

namespace {
// size is the full edge length, as the engine's BoxCollider takes it; BulletRays halves it.
struct Box {
    Vector3 centre, size;
};
struct Level {
    std::vector<Box> boxes;
    std::vector<Vector3> enemies;
    Vector3 player{0, 1, 0};
};

// 500 boxes scattered over 100 m x 100 m on a floor, and 100 enemy positions between them.
Level MakeLevel() {
    // Both sides build their own level from this function, and the fixed seed gives them the same
    // boxes and enemies. Adding, removing or reordering a draw from the generator changes
    // everything placed after it.
    Level level;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-50, 50), extent(0.5f, 4);
    // The floor is the first of the 500 boxes, which is why the loop starts at 1. Centred at -0.5
    // with height 1, its top is at y = 0; the others, centred at 1 with height 2, stand on it and
    // reach y = 2.
    level.boxes.push_back({{0, -0.5f, 0}, {100, 1, 100}});
    for (int i = 1; i < 500; ++i) {
        const Vector3 centre{across(random), 1, across(random)};
        level.boxes.push_back({centre, {extent(random), 2, extent(random)}});
    }
    for (int i = 0; i < 100; ++i) level.enemies.push_back({across(random), 1.5f, across(random)});
    return level;
}

void ProjectRays(benchmark::State& state) {
    const Level level = MakeLevel();
    auto engine = std::make_unique<Engine>();
    engine->logListeners.push_back([](const LogEntry&) {});
    engine->AddSystem(std::make_unique<PhysicsWorld>());
    for (const Box& box : level.boxes) {
        GameObject& object = engine->CreateObject("Box");
        // The object stays inactive until its position and size are set, so the collider first
        // becomes active with its final values.
        object.SetActive(false);
        object.transform().SetPosition(box.centre);
        object.AddComponent<BoxCollider>().size = box.size;
        object.SetActive(true);
    }
    engine->RunFrames(2);
    int hits = 0;
    for (auto _ : state)
        for (const Vector3& enemy : level.enemies) {
            RaycastHit hit;
            hits += Physics::Raycast(enemy, level.player - enemy, hit, 30, Physics::DefaultRaycastLayers);
            hits += Physics::Raycast(enemy, {0, 0, 1}, hit, 2, Physics::DefaultRaycastLayers);
        }
    // Share of rays that hit, over 2 rays per enemy per iteration: 150 hits among the 200 rays of
    // one iteration give 0.75. Both sides report it, so a difference shows that the two worlds do
    // not answer alike.
    state.counters["hit_share"] = static_cast<double>(hits) / (2.0 * state.iterations() * level.enemies.size());
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<long>(level.enemies.size()));
}

void BulletRays(benchmark::State& state) {
    const Level level = MakeLevel();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    // Bullet keeps raw pointers to shapes and objects, so these vectors own them for as long as
    // the world uses them.
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const Box& box : level.boxes) {
        // btBoxShape takes half extents: a box 4 wide is passed as 2.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(box.size.x, box.size.y, box.size.z) * 0.5f));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        // The origin is set before the object is added, since adding it computes its bounds in the
        // broadphase from the current transform.
        object->getWorldTransform().setOrigin({box.centre.x, box.centre.y, box.centre.z});
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
    }
    world.updateAabbs();
    int hits = 0;
    const auto cast = [&](Vector3 from, Vector3 direction, float distance) {
        // Bullet wants an end point, not a direction and a length. An enemy at (30, 1.5, 40) is
        // about 50 m from the player, so its 30 m sight ray stops some 20 m short.
        const Vector3 to = from + direction.Normalized() * distance;
        btCollisionWorld::ClosestRayResultCallback result({from.x, from.y, from.z}, {to.x, to.y, to.z});
        world.rayTest(result.m_rayFromWorld, result.m_rayToWorld, result);
        return result.hasHit() ? 1 : 0;
    };
    for (auto _ : state)
        for (const Vector3& enemy : level.enemies) {
            hits += cast(enemy, level.player - enemy, 30);
            hits += cast(enemy, {0, 0, 1}, 2);
        }
    state.counters["hit_share"] = static_cast<double>(hits) / (2.0 * state.iterations() * level.enemies.size());
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<long>(level.enemies.size()));
    // The objects are declared after the world and so are destroyed before it. They must leave it
    // first, or the world's destructor would touch freed objects.
    for (auto& object : objects) world.removeCollisionObject(object.get());
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("escape/enemy ray in 500 boxes", ProjectRays);
    benchmark::RegisterBenchmark("bullet/enemy ray in 500 boxes", BulletRays);
    return peers::RunAndPrintTable(argc, argv, "rays against a plain Bullet collision world");
}
