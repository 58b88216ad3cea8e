#pragma once
// A resumable routine owned by a component and advanced by the frame loop.
//
//   FrameRoutine CorBlink() { for (;;) { Toggle(); co_await WaitForSeconds{0.5}; } }
//   StartRoutine(CorBlink());
//
// Making a routine does not run it. Starting it runs its first step at once; each step ends
// at a co_await: WaitForSeconds (game time; 0 resumes on the next frame), WaitForSecondsRealtime,
// WaitForNextFrame, or WaitUntil (a condition looked at once a frame from the next frame on,
// which is a loop of WaitForNextFrame that keeps no frame coming by itself: the condition must
// follow from what frames do, not from the clock). A FrameRoutine is a shared handle: copies refer to the same routine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/runtime/FrameDue.h"
#include "platform/runtime/Object.h"

namespace Platform {

class Component;
class World;

struct RoutineWait {
    enum class Kind { Frame, GameSeconds, RealSeconds, Condition };
    Kind kind = Kind::Frame;
    double seconds = 0;
    std::function<bool()> condition; // Condition only
    FrameDue wakeBy = FrameDue::Never(); // Condition only: when it may come true by the clock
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

// Made as a named local and then awaited by name, once:
//   WaitUntil ready([this] { return loaded; });
//   co_await ready;
// GCC 12 destroys temporaries with a destructor inside a co_await expression twice, the
// condition's captures among them.
class WaitUntil {
public:
    // `wakeBy`: when the condition may come true by the clock alone (a time-out), so that a
    // window asleep wakes to look then. What comes true otherwise comes in a frame that runs
    // anyway.
    explicit WaitUntil(std::function<bool()> condition, FrameDue wakeBy = FrameDue::Never())
        : condition_(std::move(condition)), wakeBy_(wakeBy)
    {
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<FrameRoutine::promise_type> h) noexcept;
    void await_resume() const noexcept {}

private:
    std::function<bool()> condition_;
    FrameDue wakeBy_;
};

namespace Detail {
template <RoutineWait::Kind K>
struct WaitAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<FrameRoutine::promise_type> h) const noexcept
    {
        h.promise().state->wait = {K, seconds, nullptr, FrameDue::Never()};
    }
    void await_resume() const noexcept {}
};

} // namespace Detail

inline auto operator co_await(WaitForSeconds w) { return Detail::WaitAwaiter<RoutineWait::Kind::GameSeconds>{w.seconds}; }
inline auto operator co_await(WaitForSecondsRealtime w) { return Detail::WaitAwaiter<RoutineWait::Kind::RealSeconds>{w.seconds}; }
inline auto operator co_await(WaitForNextFrame) { return Detail::WaitAwaiter<RoutineWait::Kind::Frame>{0}; }
inline void WaitUntil::await_suspend(std::coroutine_handle<FrameRoutine::promise_type> h) noexcept
{
    RoutineWait& wait = h.promise().state->wait;
    wait.kind = RoutineWait::Kind::Condition;
    wait.seconds = 0;
    wait.condition = std::move(condition_);
    wait.wakeBy = wakeBy_;
}

} // namespace Platform
