// Tween costs at 64,000 active tweens: one update of a float tween (image fill) and of a transform
// tween (local move), reported per tween, and the cost of starting one from the warm pool.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/services/TweenSystem.h"
#include "platform/Image.h"
#include "platform/Tween.h"

namespace {
constexpr int kTweens = 64000;

struct World {
    std::unique_ptr<Engine> engine;
    std::vector<GameObject*> objects;
    std::vector<Image*> images;
};

World MakeWorld() {
    World world;
    world.engine = std::make_unique<Engine>();
    world.engine->logListeners.push_back([](const LogEntry&) {});
    for (int i = 0; i < kTweens; ++i) {
        world.objects.push_back(&world.engine->CreateObject("T"));
        world.images.push_back(&world.objects.back()->AddComponent<Image>());
    }
    world.engine->RunFrame();
    return world;
}

// The tween phase alone; endless yoyo loops keep every tween active.
void RunTweenPhase(benchmark::State& state, World& world) {
    TweenSystem& tweens = TweenSystem::Of(*world.engine);
    world.engine->RunFrame();  // first updates read the start values
    for (auto _ : state) tweens.OnTweens(*world.engine);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
}  // namespace

static void BM_FloatTweenUpdate(benchmark::State& state) {
    World world = MakeWorld();
    for (Image* image : world.images) Tweens::Fill(*image, 1, 1e6f).SetLoops(-1, LoopType::Yoyo);
    RunTweenPhase(state, world);
}
BENCHMARK(BM_FloatTweenUpdate);

static void BM_TransformTweenUpdate(benchmark::State& state) {
    World world = MakeWorld();
    for (GameObject* object : world.objects)
        Tweens::LocalMove(object->transform(), {1, 2, 3}, 1e6f).SetLoops(-1, LoopType::Yoyo);
    RunTweenPhase(state, world);
}
BENCHMARK(BM_TransformTweenUpdate);

// A whole frame with 64,000 transform tweens, for the figures above in context.
static void BM_FrameWithTransformTweens(benchmark::State& state) {
    World world = MakeWorld();
    for (GameObject* object : world.objects)
        Tweens::LocalMove(object->transform(), {1, 2, 3}, 1e6f).SetLoops(-1, LoopType::Yoyo);
    for (auto _ : state) world.engine->RunFrame();
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_FrameWithTransformTweens);

// Starting a tween with settings and a completion; the batch is killed outside the timing.
static void BM_TweenStart(benchmark::State& state) {
    World world = MakeWorld();
    std::vector<Tween> started(kTweens);
    int completions = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i)
            started[static_cast<std::size_t>(i)] = Tweens::LocalMove(world.objects[static_cast<std::size_t>(i)]->transform(),
                                                                     {1, 0, 0}, 0.5f)
                                                       .SetEase(Ease::Linear)
                                                       .OnComplete([&completions] { ++completions; });
        state.PauseTiming();
        for (Tween& tween : started) tween.Kill();
        world.engine->RunFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStart);
