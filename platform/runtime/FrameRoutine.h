#pragma once
// A resumable routine owned by a component and advanced by the frame loop.
//
//   FrameRoutine CorBlink() { for (;;) { Toggle(); co_await WaitForSeconds{0.5}; } }
//   StartRoutine(CorBlink());
//
// Making a routine does not run it. Starting it runs its first step at once; each step ends
// at a co_await: WaitForSeconds (game time; 0 resumes on the next frame), WaitForSecondsRealtime,
// or WaitForNextFrame. A FrameRoutine is a shared handle: copies refer to the same routine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

#include "platform/runtime/Object.h"

namespace Platform {

class Component;
class World;

struct RoutineWait {
    enum class Kind { Frame, GameSeconds, RealSeconds };
    Kind kind = Kind::Frame;
    double seconds = 0;
};

struct WaitForSeconds { double seconds = 0; };
struct WaitForSecondsRealtime { double seconds = 0; };
struct WaitForNextFrame {};

class FrameRoutine {
public:
    struct State;
    struct promise_type {
        State* state = nullptr;
        FrameRoutine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    struct State {
        std::coroutine_handle<promise_type> handle;
        RoutineWait wait;
        bool finished = false;
        bool running = false; // inside a step: a stop then waits for the step to end
        // Scheduling, owned by the World once started.
        World* world = nullptr;
        Ref<Component> owner;
        double wakeAt = 0;
        uint64_t lastStepFrame = 0;
        ~State();
    };

    FrameRoutine() = default;
    bool IsSet() const { return state_ != nullptr; }
    bool IsStarted() const { return state_ && state_->world; }
    bool IsFinished() const { return !state_ || state_->finished; }
    // Runs the routine up to its next wait, now, whatever it was waiting for. Returns false
    // once the routine has ended.
    bool Step();
    // Ends the routine without running it further.
    void Stop();

    friend bool operator==(const FrameRoutine&, const FrameRoutine&) = default;
    // Resumes the routine once; frees it when it ended or was stopped meanwhile.
    static void Resume(State& state);
    const std::shared_ptr<State>& GetState() const { return state_; }

private:
    friend class World;
    explicit FrameRoutine(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

namespace Detail {
template <RoutineWait::Kind K>
struct WaitAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<FrameRoutine::promise_type> h) const noexcept
    {
        h.promise().state->wait = {K, seconds};
    }
    void await_resume() const noexcept {}
};
} // namespace Detail

inline auto operator co_await(WaitForSeconds w) { return Detail::WaitAwaiter<RoutineWait::Kind::GameSeconds>{w.seconds}; }
inline auto operator co_await(WaitForSecondsRealtime w) { return Detail::WaitAwaiter<RoutineWait::Kind::RealSeconds>{w.seconds}; }
inline auto operator co_await(WaitForNextFrame) { return Detail::WaitAwaiter<RoutineWait::Kind::Frame>{0}; }

} // namespace Platform
