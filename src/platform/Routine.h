#pragma once
// Routines: C++20 coroutines started on a behaviour and resumed by the engine's scheduler.
//   co_await WaitSeconds(2);      game time (frozen while the time scale is 0)
//   co_await WaitRealSeconds(5);  real time
//   co_await NextFrame();         the next frame's routine phase
#include <coroutine>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

enum class WaitKind : std::uint8_t { GameTime, RealTime, NextFrame };

class Routine {
public:
    struct promise_type {
        std::exception_ptr error;
        // The function that last waited: names the routine in error messages.
        const char* name = "routine";
        // The wait the body stopped at, read by the scheduler once the body yields.
        double waitSeconds = 0;
        WaitKind waitKind = WaitKind::NextFrame;
        bool waited = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};


template <WaitKind Kind>
struct RoutineWait {
    double seconds;
    const char* caller;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const {
        Routine::promise_type& promise = routine.promise();
        promise.name = caller;
        promise.waitSeconds = seconds;
        promise.waitKind = Kind;
        promise.waited = true;
    }
    void await_resume() const noexcept {}
};

inline RoutineWait<WaitKind::GameTime> WaitSeconds(double seconds, const char* caller = __builtin_FUNCTION()) {
    return {seconds, caller};
}
inline RoutineWait<WaitKind::RealTime> WaitRealSeconds(double seconds, const char* caller = __builtin_FUNCTION()) {
    return {seconds, caller};
}
// A wait with no time to run out: only "a later frame" holds it back, so the scheduler treats it
// like any timed wait and needs no case of its own.
inline RoutineWait<WaitKind::NextFrame> NextFrame(const char* caller = __builtin_FUNCTION()) {
    return {-std::numeric_limits<double>::infinity(), caller};
}
