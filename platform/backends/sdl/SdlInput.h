#pragma once
// SDL's mouse, finger and key events turned into the frame's Input. The Input holds one state
// a frame, so a press and its release (or a finger's down and up) that arrive within one frame
// are spread over two: the release waits for the next frame and so does everything after it.

#include <SDL.h>

#include <deque>
#include <map>

#include "platform/input/Fingers.h"
#include "platform/input/Input.h"

namespace Platform {

class SdlWindow;

class SdlInput {
public:
    explicit SdlInput(const SdlWindow& window) : window_(window) {}
    // Reads SDL's queue into `input` (already cleared for the frame). False once the player
    // closed the window.
    bool Pump(Input& input);
    // Sleeps until an event arrives or `milliseconds` pass (negative: no limit); true when
    // one came. The event is read by the next Pump.
    bool WaitForEvent(int milliseconds);
    // Events held for the next frame (a release after a press in the same frame).
    bool HasWaiting() const { return !waiting_.empty(); }
    // The window showed again, was uncovered or resized since the last call: what it shows
    // must be presented again, changed or not.
    bool TakeRepaint()
    {
        bool repaint = repaint_;
        repaint_ = false;
        return repaint;
    }

private:
    // Keeps one event read from SDL's queue for the frame.
    void Take(const SDL_Event& e);
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const SDL_Event& e, Input& input);
    Vector2 MousePixels(int x, int y) const;
    Vector2 FingerPixels(float x, float y) const;

    const SdlWindow& window_;
    std::deque<SDL_Event> waiting_;
    Fingers<SDL_FingerID> fingers_;
    bool mouseChanged_ = false;          // the button went down or up this frame
    bool quit_ = false;
    bool repaint_ = false;
};

} // namespace Platform
