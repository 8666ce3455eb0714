// Loading the level scene from its file: parse, build every object, bake the navigation mesh.
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "engine/content/ContentPaths.h"
#include "engine/nav/NavigationSystem.h"

namespace {
void BM_LoadGamePlay(benchmark::State& state) {
    EngineOptions options;
    options.headless = true;
    options.logSink = [](const LogEntry&) {};
    Game game = MakeGame(options, ContentPaths::Root());
    Engine& engine = *game.engine;
    double bakeMilliseconds = 0;
    // The engine is made once, before the loop, so each iteration times only a scene load.
    for (auto _ : state) {
        // A failed load marks the benchmark as failed, and the explicit break is needed because
        // SkipWithError does not leave the loop itself.
        if (!engine.LoadSceneImmediately("GamePlay")) {
            state.SkipWithError("GamePlay did not load");
            break;
        }
        // Summed over the loads and divided by the iteration count at the end, so bakes of 30 and
        // 50 ms report 40.
        bakeMilliseconds += NavigationSystem::Of(engine).lastBakeMilliseconds;
        benchmark::DoNotOptimize(engine.objects().size());
    }
    state.counters["bake_ms"] = benchmark::Counter(bakeMilliseconds, benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(engine.objects().size());
}
BENCHMARK(BM_LoadGamePlay)->Unit(benchmark::kMillisecond);
}  // namespace
