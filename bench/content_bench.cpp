// Loading the level scene from its file: parse, build every object, and make the navigation mesh. The
// first figure is a game's first load (the mesh read from content/nav, or baked when that is missing
// or stale: see "source"); the second a load of the same level again (the mesh, and the scene's
// blueprint from its first build, kept in memory). The target for a load is at most 5 ms.
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "engine/content/ContentPaths.h"
#include "engine/nav/NavigationSystem.h"

namespace {
EngineOptions Quiet() {
    EngineOptions options;
    options.headless = true;
    options.logSink = [](const LogEntry&) {};
    return options;
}

void BM_LoadGamePlayFirstTime(benchmark::State& state) {
    double bakeMilliseconds = 0;
    int baked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game = MakeGame(Quiet(), ContentPaths::Root());
        state.ResumeTiming();
        if (!game.engine->LoadSceneImmediately("GamePlay")) {
            state.SkipWithError("GamePlay did not load");
            break;
        }
        const NavigationSystem& navigation = NavigationSystem::Of(*game.engine);
        bakeMilliseconds += navigation.lastBakeMilliseconds;
        baked += navigation.lastSource == NavigationSystem::Source::Baked;
        state.PauseTiming();
        game = {};
        state.ResumeTiming();
    }
    state.counters["nav_ms"] = benchmark::Counter(bakeMilliseconds, benchmark::Counter::kAvgIterations);
    state.counters["baked"] = benchmark::Counter(baked, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadGamePlayFirstTime)->Unit(benchmark::kMillisecond);

void BM_LoadGamePlayAgain(benchmark::State& state) {
    Game game = MakeGame(Quiet(), ContentPaths::Root());
    Engine& engine = *game.engine;
    double bakeMilliseconds = 0;
    for (auto _ : state) {
        if (!engine.LoadSceneImmediately("GamePlay")) {
            state.SkipWithError("GamePlay did not load");
            break;
        }
        bakeMilliseconds += NavigationSystem::Of(engine).lastBakeMilliseconds;
        benchmark::DoNotOptimize(engine.objects().size());
    }
    state.counters["nav_ms"] = benchmark::Counter(bakeMilliseconds, benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(engine.objects().size());
}
BENCHMARK(BM_LoadGamePlayAgain)->Unit(benchmark::kMillisecond);
}  // namespace
