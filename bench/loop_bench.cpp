// Frame-loop costs: behaviour updates, routine resumes, delayed-call scheduling.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchScripts.h"

using bench_scripts::Ticker;
using bench_scripts::World;

// One frame with 10,000 updating behaviours and 10,000 waiting routines; reported per behaviour.
static void BM_FrameWithUpdatesAndWaitingRoutines(benchmark::State& state) {
    std::vector<Ticker*> tickers;
    auto engine = World(10000, tickers);
    for (Ticker* t : tickers) t->StartRoutine(t->Sleep());
    for (auto _ : state) engine->RunFrame();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWithUpdatesAndWaitingRoutines);

// Updating behaviours alone, with as many disabled ones among them; reported per behaviour update.
static void BM_BehaviourUpdates(benchmark::State& state) {
    std::vector<Ticker*> tickers;
    const int count = static_cast<int>(state.range(0));
    auto engine = World(2 * count, tickers);
    for (std::size_t i = 1; i < tickers.size(); i += 2) tickers[i]->SetEnabled(false);
    engine->RunFrame();
    for (auto _ : state) engine->RunFrame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BehaviourUpdates)->Arg(10000)->Arg(100000);

// 10,000 routines resuming every frame; reported per resume.
static void BM_RoutinesResumingInOneFrame(benchmark::State& state) {
    std::vector<Ticker*> tickers;
    auto engine = World(10000, tickers);
    for (Ticker* t : tickers) {
        t->SetEnabled(false);  // leave only the routines' cost
        t->StartRoutine(t->EveryFrame());
    }
    engine->RunFrame();
    for (auto _ : state) engine->RunFrame();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RoutinesResumingInOneFrame);

// 10,000 routines on a long timer behind one that resumes every frame, so every frame's walk passes
// them all; reported per waiting routine.
static void BM_RoutinesWaitingPastOneResuming(benchmark::State& state) {
    std::vector<Ticker*> tickers;
    auto engine = World(10000, tickers);
    tickers[0]->StartRoutine(tickers[0]->EveryFrame());
    for (Ticker* t : tickers) {
        t->SetEnabled(false);
        t->StartRoutine(t->Sleep());
    }
    engine->RunFrame();
    for (auto _ : state) engine->RunFrame();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RoutinesWaitingPastOneResuming);

// Scheduling then cancelling 10,000 delayed calls by name.
static void BM_ScheduleAndCancelDelayedCalls(benchmark::State& state) {
    std::vector<Ticker*> tickers;
    auto engine = World(10000, tickers);
    for (auto _ : state) {
        for (Ticker* t : tickers) t->Invoke("Tick", 5.0f);
        for (Ticker* t : tickers) t->CancelInvoke("Tick");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ScheduleAndCancelDelayedCalls);

// An empty frame: the fixed cost the per-item figures above include.
static void BM_EmptyFrame(benchmark::State& state) {
    std::vector<Ticker*> tickers;
    auto engine = World(0, tickers);
    for (auto _ : state) engine->RunFrame();
}
BENCHMARK(BM_EmptyFrame);
