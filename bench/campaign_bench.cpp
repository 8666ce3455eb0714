// The whole campaign of the first mode played by autoplay on the shipped content, from a fresh data
// directory each time. "speedup" is simulated seconds per wall-clock second; the target is 2,000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/Autoplay.h"
#include "app/HeadlessRun.h"
#include "engine/content/ContentPaths.h"

namespace fs = std::filesystem;

static void BM_CampaignAutoplay(benchmark::State& state) {
    const std::string content = ContentPaths::Root();
    std::vector<std::string> problems;
    const nlohmann::json script = AutoplayScript(content, 0, CampaignLevelCount(content) - 1, problems);
    double simulated = 0;
    double wall = 0;
    int run = 0;
    for (auto _ : state) {
        const fs::path data = fs::temp_directory_path() / ("escape-campaign-bench-" + std::to_string(run++));
        fs::remove_all(data);
        HeadlessRunOptions options;
        options.contentRoot = content;
        options.dataDir = data.string();
        options.script = script;
        options.log = [](const LogEntry&) {};
        const auto began = std::chrono::steady_clock::now();
        const HeadlessRunResult result = RunHeadless(options);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        simulated += result.realTime;
        if (result.exitCode != 0) state.SkipWithError("autoplay did not finish the campaign");
        fs::remove_all(data);
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["speedup"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_CampaignAutoplay)->Unit(benchmark::kMillisecond)->MinTime(2);
