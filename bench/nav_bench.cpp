// Navigation costs: baking a level's mesh, and moving a crowd of agents each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/nav/NavigationSystem.h"
#include "platform/Behaviour.h"
#include "platform/Collider.h"
#include "platform/NavMeshAgent.h"

namespace {
// Walks back and forth between two points, asking for its destination every frame as a patrol does.
class Pacer : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Pacer>("Pacer");
        return type;
    }
    void Update() override {
        NavMeshAgent& agent = *gameObject().GetComponent<NavMeshAgent>();
        if (!agent.hasPath() && Vector3::Distance(transform().position(), points[target]) < 0.5f) target = 1 - target;
        agent.SetDestination(points[target]);
    }
    Vector3 points[2];
    int target = 0;
};

// A 40 m x 40 m floor with 40 obstacles (crates, pillars, wall pieces) standing on it.
std::unique_ptr<Engine> MakeLevel() {
    auto engine = std::make_unique<Engine>();
    engine->logListeners.push_back([](const LogEntry&) {});
    GameObject& floor = engine->CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    BoxCollider& ground = floor.AddComponent<BoxCollider>();
    ground.size = {40, 1, 40};
    ground.levelGeometry = true;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> across(-18, 18), extent(0.5f, 3);
    for (int i = 0; i < 40; ++i) {
        GameObject& box = engine->CreateObject("Obstacle");
        box.SetActive(false);
        box.transform().SetPosition({across(random), 1, across(random)});
        box.AddComponent<BoxCollider>().size = {extent(random), 2, extent(random)};
        box.SetActive(true);
    }
    return engine;
}
}  // namespace

static void BM_Bake40mBy40mLevel(benchmark::State& state) {
    auto engine = MakeLevel();
    NavigationSystem& navigation = engine->AddSystem(std::make_unique<NavigationSystem>());
    for (auto _ : state) benchmark::DoNotOptimize(navigation.Bake(*engine));
}
BENCHMARK(BM_Bake40mBy40mLevel)->Unit(benchmark::kMillisecond);

// 100 agents pacing across the level; one frame per iteration (their scripts' SetDestination included).
static void BM_HundredAgentsMoving(benchmark::State& state) {
    auto engine = MakeLevel();
    NavigationSystem& navigation = engine->AddSystem(std::make_unique<NavigationSystem>());
    navigation.Bake(*engine);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-18, 18);
    for (int i = 0; i < 100; ++i) {
        Vector3 from, to;
        while (!navigation.SamplePosition({across(random), 0, across(random)}, 0.5f, from)) {}
        while (!navigation.SamplePosition({across(random), 0, across(random)}, 0.5f, to)) {}
        GameObject& nun = engine->CreateObject("Nun");
        nun.transform().SetPosition(from);
        nun.AddComponent<NavMeshAgent>();
        Pacer& pacer = nun.AddComponent<Pacer>();
        pacer.points[0] = to;
        pacer.points[1] = from;
    }
    engine->RunFrames(10);
    for (auto _ : state) engine->RunFrame();
}
BENCHMARK(BM_HundredAgentsMoving)->Unit(benchmark::kMillisecond);
