// Storing design events in the local analytics store: 100,000 events, all committed to disk before
// the clock stops, with the store's usual quarter-second commits running meanwhile.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/loop/Engine.h"

namespace {
constexpr int kEvents = 100000;

std::string ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "escape-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

void BM_StoreDesignEvents(benchmark::State& state) {
    std::vector<std::string> ids;
    for (int i = 0; i < 20; ++i) {
        ids.push_back("Gameplay:Level_" + std::to_string(i) + ":Started");
        ids.push_back("Gameplay:Level_" + std::to_string(i) + ":Completed");
    }
    ids.push_back("MainMenu:Clicked:StartBtn");
    double slowestFinalCommit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = ScratchDir();
        {
            EngineOptions options;
            options.dataDir = dir;
            Engine engine(options);
            AnalyticsSystem& analytics = InstallAnalytics(engine);
            state.ResumeTiming();
            for (int i = 0; i < kEvents; ++i) Analytics::Get().NewDesignEvent(ids[static_cast<std::size_t>(i) % ids.size()]);
            const auto sent = std::chrono::steady_clock::now();
            analytics.store().Flush();
            const double commit = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
            slowestFinalCommit = std::max(slowestFinalCommit, commit);
            state.PauseTiming();
        }
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    // How long the last events waited for their commit after the sender stopped.
    state.counters["final_commit_ms"] = slowestFinalCommit * 1000;
}
BENCHMARK(BM_StoreDesignEvents)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
}  // namespace
