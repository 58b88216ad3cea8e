#pragma once
// When something next needs a frame. A window with nothing moving draws nothing and sleeps
// until input arrives or the earliest of these is due; headless runs step every frame anyway.

#include <algorithm>
#include <limits>

#include "platform/runtime/Time.h"

namespace Platform {

struct FrameDue {
    enum class Clock { Now, Game, Real, Never };
    Clock clock = Clock::Now;
    double at = 0; // on that clock, in seconds

    static FrameDue Now() { return {}; }
    static FrameDue Never() { return {Clock::Never, 0}; }
    // At a time of the game's clock (time.time), which follows the time scale.
    static FrameDue AtGameTime(double t) { return {Clock::Game, t}; }
    // At a time of the real clock (time.realtimeSinceStartup).
    static FrameDue AtRealTime(double t) { return {Clock::Real, t}; }

    bool IsNow() const { return clock == Clock::Now; }
    bool IsNever() const { return clock == Clock::Never; }

    // Real seconds from `time` until it is due: 0 for now (or overdue), infinity for never.
    // A paused game clock never brings a game time.
    double RealSecondsFrom(const Time& time) const
    {
        constexpr double never = std::numeric_limits<double>::infinity();
        switch (clock) {
        case Clock::Now: return 0;
        case Clock::Never: return never;
        case Clock::Real: return std::max(0.0, at - time.realtimeSinceStartup);
        case Clock::Game: return time.timeScale > 0 ? std::max(0.0, (at - time.time) / time.timeScale) : never;
        }
        return 0;
    }
};

inline FrameDue Earlier(const FrameDue& a, const FrameDue& b, const Time& time)
{
    return b.RealSecondsFrom(time) < a.RealSecondsFrom(time) ? b : a;
}

} // namespace Platform
