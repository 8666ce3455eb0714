// Loading the level scene from its file: parse, build every object, and make the navigation mesh. The
// first figure is a game's first load (the mesh read from content/nav, or baked when that is missing
// or stale: see "source"); the second a load of the same level again (the mesh, and the scene's
// blueprint from its first build, kept in memory). The target for a load is at most 5 ms. Every
// iteration of the first figure is a new game: its loader, audio clips and asset caches start empty.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameSetup.h"
#include "engine/content/ContentJson.h"
#include "engine/content/ContentPaths.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/validate/JsonCheck.h"

namespace {

// The first GamePlay load of a new game: from its bake (0, as shipped) or from its files (1, as
// while a level is being edited).
void BM_LoadGamePlayFirstTime(benchmark::State& state) {
    const bool fromFiles = state.range(0) == 1;
    double bakeMilliseconds = 0;
    int baked = 0;
    int sceneBaked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game = MakeGame(EngineOptions::Quiet(), ContentPaths::Root());
        game.loader->UseBakes(!fromFiles);
        state.ResumeTiming();
        if (!game.engine->LoadSceneImmediately("GamePlay")) {
            state.SkipWithError("GamePlay did not load");
            break;
        }
        const NavigationSystem& navigation = NavigationSystem::Of(*game.engine);
        bakeMilliseconds += navigation.lastBakeMilliseconds;
        baked += navigation.lastSource == NavigationSystem::Source::Baked;
        sceneBaked += game.loader->lastBuiltFrom() == SceneLoader::BuiltFrom::Bake;
        state.PauseTiming();
        game = {};
        state.ResumeTiming();
    }
    state.counters["nav_ms"] = benchmark::Counter(bakeMilliseconds, benchmark::Counter::kAvgIterations);
    state.counters["baked"] = benchmark::Counter(baked, benchmark::Counter::kAvgIterations);
    state.counters["from_bake"] = benchmark::Counter(sceneBaked, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadGamePlayFirstTime)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadGamePlayAgain(benchmark::State& state) {
    Game game = MakeGame(EngineOptions::Quiet(), ContentPaths::Root());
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

// Parsing every level file once, the largest part of a first load: the general parser (0) against
// the content reader the loader uses (1).
void BM_ParseLevelFiles(benchmark::State& state) {
    std::vector<std::string> texts;
    std::size_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ContentPaths::Root() + "/prefabs/levels")) {
        std::string text, error;
        if (JsonCheck::ReadFile(entry.path().string(), text, error)) bytes += text.size(), texts.push_back(std::move(text));
    }
    const bool content = state.range(0) == 1;
    for (auto _ : state)
        for (const std::string& text : texts) {
            nlohmann::json document;
            std::string error;
            const bool parsed = content ? ContentJson::Parse(text, document, error) : JsonCheck::Parse(text, document, error);
            if (!parsed) state.SkipWithError("a level file did not parse");
            benchmark::DoNotOptimize(document);
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseLevelFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace
