/*
 * Creates, steps and frees coroutine routines; State owns the coroutine frame, and Step and Stop
 * share its finished and running flags so that the frame is destroyed once.
 */
#include "platform/runtime/FrameRoutine.h"

#include "platform/runtime/World.h"

namespace Platform {

FrameRoutine FrameRoutine::promise_type::get_return_object()
{
    auto state = std::make_shared<State>();
    state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
    // A plain pointer, since the promise lives in the frame that State destroys; a shared one
    // would form a cycle.
    this->state = state.get();
    return FrameRoutine(std::move(state));
}

FrameRoutine::State::~State()
{
    if (handle) handle.destroy();
}

void FrameRoutine::Resume(State& state)
{
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (state.handle.done()) state.finished = true;
    // A stop during the step only set finished, so this also frees a routine still suspended
    // midway.
    if (state.finished && state.handle) {
        state.handle.destroy();
        state.handle = nullptr;
    }
}

bool FrameRoutine::Step()
{
    if (!state_ || state_->finished || state_->running) return false;
    if (state_->world && !state_->owner) {
        Stop(); // its owner is gone: nothing may run in its name
        return false;
    }
    Resume(*state_);
    if (state_->world) state_->world->RescheduleAfterManualStep(*state_);
    return !state_->finished;
}

void FrameRoutine::Stop()
{
    if (!state_ || state_->finished) return;
    state_->finished = true;
    // A routine that stops itself is freed when its step returns.
    if (state_->handle && !state_->running) {
        state_->handle.destroy();
        state_->handle = nullptr;
    }
}

} // namespace Platform
