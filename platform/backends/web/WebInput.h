#pragma once
// The page's touches, mouse and keys, taken from the browser (html5.h) as they come and handed
// to the game a frame at a time, with the window's rules: a finger that goes down and up within
// one frame is seen pressed for a frame first, and so is the mouse button. The page neither
// scrolls nor zooms under the game's fingers.

#include <deque>
#include <functional>
#include <map>

#include "platform/runtime/Input.h"

namespace Platform {

class WebInput {
public:
    // `selector`: the canvas's CSS selector. `wake`: called on each event, for a frame loop
    // that sleeps while nothing is due.
    WebInput(const char* selector, std::function<void()> wake);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // CSS pixels to the game's: device pixels per CSS pixel and the canvas's height in pixels.
    void SetScale(float pixelsPerCssPixel, float screenHeight);
    // Applies what can be applied to this frame's input.
    void Pump(Input& input);
    bool HasWaiting() const { return !waiting_.empty(); }
    // A resize or a page shown again: the next frame draws whether or not it changed.
    bool TakeRepaint();

    enum class Kind { MouseMove, MouseDown, MouseUp, FingerDown, FingerMove, FingerUp, FingerCancel, Key, Blur, Resize };
    struct Event {
        Kind kind;
        long finger = 0;   // the browser's touch identifier
        float x = 0, y = 0; // CSS pixels from the canvas's top left
        int key = 0;
    };
    // What the browser's callbacks do; also how tests could feed events.
    void Take(const Event& e);

private:
    bool Apply(const Event& e, Input& input);
    Vector2 ToScreen(float x, float y) const;
    int FingerId(long finger);

    std::function<void()> wake_;
    std::deque<Event> waiting_;
    std::map<long, int> fingers_; // the browser's identifiers to the game's finger ids
    float scale_ = 1, height_ = 0;
    bool mouseChanged_ = false;
    bool repaint_ = false;
};

} // namespace Platform
