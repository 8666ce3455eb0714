// The frame pacer holding a loop to its cap: frames per second reached and the CPU used per second
// of wall time, for a frame that works 2 ms (a light scene) with the cap at 30, 60 and none.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "engine/settings/FramePacer.h"

namespace {
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Work(std::chrono::microseconds length) {
    const auto until = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < until) benchmark::ClobberMemory();
}

// Runs 2 ms frames through the pacer and reports the rate reached and the CPU it cost.
void RunFrames(benchmark::State& state, FramePacer& pacer) {
    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    long frames = 0;
    for (auto _ : state) {
        Work(std::chrono::microseconds(2000));
        pacer.EndFrame();
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    state.counters["fps"] = static_cast<double>(frames) / wall;
    state.counters["cpu_per_wall_s"] = (CpuSeconds() - cpu0) / wall;
}

void BM_PacedFrames(benchmark::State& state) {
    FramePacer pacer;
    pacer.Configure(static_cast<int>(state.range(0)), false);
    RunFrames(state, pacer);
}
BENCHMARK(BM_PacedFrames)->Arg(30)->Arg(60)->Arg(0)->Iterations(120)->UseRealTime()->Unit(benchmark::kMillisecond);

// Vsync asked for but without effect (presents return at once): the pacer notices and caps.
void BM_VsyncWithoutEffect(benchmark::State& state) {
    FramePacer pacer;
    pacer.Configure(60, true, 60);
    RunFrames(state, pacer);
}
BENCHMARK(BM_VsyncWithoutEffect)->Iterations(240)->UseRealTime()->Unit(benchmark::kMillisecond);
}  // namespace
