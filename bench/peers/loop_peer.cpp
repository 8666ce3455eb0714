// The frame loop's per-item costs against hand-written floors doing the least the same job needs:
// behaviour updates against a virtual Update over a vector, routine resumes against bare coroutine
// resumes, delayed calls scheduled and cancelled by name against a push and a swap-remove.
#include <coroutine>
#include <memory>
#include <vector>

#include "BenchScripts.h"
#include "PeerTable.h"

namespace {
using bench_scripts::Sleeper;
using bench_scripts::Ticker;
using bench_scripts::World;

// ---- escape --------------------------------------------------------------------------------------

void ProjectUpdates(benchmark::State& state) {
    std::vector<Ticker*> tickers;
    // The timed body is one whole engine frame, so the fixed cost of a frame is spread over the
    // items: at 100000 items each carries a tenth of the share it carries at 10000.
    auto engine = World(static_cast<int>(state.range(0)), tickers);
    for (auto _ : state) engine->RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ProjectResumes(benchmark::State& state) {
    std::vector<Sleeper*> sleepers;
    auto engine = World(static_cast<int>(state.range(0)), sleepers);
    // Each sleeper gets its routine before timing starts, and the frame after this loop is also
    // untimed, so work done only once after a start stays out of the figure.
    for (Sleeper* s : sleepers) s->StartRoutine(s->EveryFrame());
    engine->RunFrame();
    for (auto _ : state) engine->RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ProjectScheduleCancel(benchmark::State& state) {
    std::vector<Sleeper*> sleepers;
    auto engine = World(static_cast<int>(state.range(0)), sleepers);
    // No frame runs inside the loop, so the 5 second delay never comes due. Cancelling on every
    // sleeper in the same iteration keeps pending calls from piling up. One schedule plus its
    // cancel counts as one item.
    for (auto _ : state) {
        for (Sleeper* s : sleepers) s->Invoke("Tick", 5.0f);
        for (Sleeper* s : sleepers) s->CancelInvoke("Tick");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---- floors --------------------------------------------------------------------------------------

struct Updatable {
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};
// Two classes, so the compiler cannot turn the virtual call into a direct one, as with real scripts.
struct Counting : Updatable {
    int count = 0;
    // Without noinline the compiler could guess the type and inline the body, and an item would no
    // longer pay for a real call.
    __attribute__((noinline)) void Update() override { ++count; }
};
struct Doubling : Updatable {
    int count = 0;
    __attribute__((noinline)) void Update() override { count += 2; }
};

void FloorUpdates(benchmark::State& state) {
    std::vector<std::unique_ptr<Updatable>> all;
    for (int i = 0; i < state.range(0); ++i) {
        // The types alternate, so neighbouring calls go to different targets, and each object is
        // its own heap allocation reached through a pointer.
        if (i % 2 == 0) all.push_back(std::make_unique<Counting>());
        else all.push_back(std::make_unique<Doubling>());
    }
    for (auto _ : state)
        for (auto& u : all) u->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

struct Bare {
    struct promise_type {
        Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // Creating the coroutine runs none of its body; the first resume performs the first
        // increment.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    // A bare handle with no destructor: dropping a Bare leaves its frame alive, so whoever takes
    // the handle must destroy it exactly once.
    std::coroutine_handle<promise_type> handle;
};
// The frame keeps a reference to the caller's int, which must stay in place while the frame lives.
// The loop never finishes, so a suspended routine can be resumed any number of times.
Bare Loop(int& count) {
    for (;;) {
        ++count;
        co_await std::suspend_always{};
    }
}

void FloorResumes(benchmark::State& state) {
    // Sized once and never grown, because a reallocation would leave the references held by the
    // coroutine frames dangling.
    std::vector<int> counts(static_cast<std::size_t>(state.range(0)));
    std::vector<std::coroutine_handle<Bare::promise_type>> routines;
    for (int& count : counts) routines.push_back(Loop(count).handle);
    for (auto _ : state)
        for (auto routine : routines) routine.resume();
    for (auto routine : routines) routine.destroy();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FloorScheduleCancel(benchmark::State& state) {
    struct Call {
        void* target;
        const void* method;
        double due;
    };
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<int> targets(count);
    std::vector<Call> calls;
    std::vector<std::uint32_t> slotOf(count);
    // Capacity is taken up front, so pushing count calls never allocates inside the timed loop.
    calls.reserve(count);
    static const int method = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            slotOf[i] = static_cast<std::uint32_t>(calls.size());
            calls.push_back({&targets[i], &method, 5.0});
        }
        for (std::size_t i = count; i-- > 0;) {  // from the back, so each swap-remove is the cheap one
            // slotOf is not updated after a move, which is correct only because the call removed
            // is also the last one. With count 3 the slots are 0, 1, 2: i = 2 copies slot 2 onto
            // itself and pops it, then slot 1 is last. Going from the front would move call 2 into
            // slot 0 and leave its recorded slot stale.
            calls[slotOf[i]] = calls.back();
            calls.pop_back();
        }
        benchmark::DoNotOptimize(calls.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Register() {
    // The argument is the number of items; Google Benchmark appends it to the name ("/10000").
    benchmark::RegisterBenchmark("escape/behaviour update", ProjectUpdates)->Arg(10000)->Arg(100000);
    // The text after the slash and the argument must match the escape row, or the two would not
    // describe the same case.
    benchmark::RegisterBenchmark("floor/behaviour update", FloorUpdates)->Arg(10000)->Arg(100000);
    benchmark::RegisterBenchmark("escape/routine resume", ProjectResumes)->Arg(10000);
    benchmark::RegisterBenchmark("floor/routine resume", FloorResumes)->Arg(10000);
    benchmark::RegisterBenchmark("escape/delayed call + cancel", ProjectScheduleCancel)->Arg(10000);
    benchmark::RegisterBenchmark("floor/delayed call + cancel", FloorScheduleCancel)->Arg(10000);
}
}  // namespace

int main(int argc, char** argv) {
    Register();
    return peers::RunAndPrintTable(argc, argv, "frame loop against hand-written floors");
}
