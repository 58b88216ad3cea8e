#pragma once
// The page's touches, mouse and keys, taken from the browser (html5.h) as they come and handed
// to the game a frame at a time, with the window's rules: a finger that goes down and up within
// one frame is seen pressed for a frame first, and so is the mouse button. The page neither
// scrolls nor zooms under the game's fingers.

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "platform/input/Fingers.h"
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
    // While a field takes typed text, a letter is typed rather than a shortcut (P takes no
    // screenshot), and Escape puts the keyboard away instead of going back.
    void SetTyping(std::function<bool()> typing, std::function<void()> stopTyping);
    bool Typing() const { return typing_ && typing_(); }
    void StopTyping() { if (stopTyping_) stopTyping_(); }

    enum class Kind { MouseMove, MouseDown, MouseUp, FingerDown, FingerMove, FingerUp, FingerCancel, Key, Text, Blur, Resize };
    struct Event {
        Kind kind;
        long finger = 0;   // the browser's touch identifier
        float x = 0, y = 0; // CSS pixels from the canvas's top left
        int key = 0;
        std::string text; // Text: what was typed
    };
    // What the browser's callbacks do; also how tests could feed events.
    void Take(const Event& e);

private:
    bool Apply(const Event& e, Input& input);
    Vector2 ToScreen(float x, float y) const;

    std::function<void()> wake_;
    std::function<bool()> typing_;
    std::function<void()> stopTyping_;
    std::deque<Event> waiting_;
    Fingers<long> fingers_; // by the browser's identifiers
    float scale_ = 1, height_ = 0;
    bool mouseChanged_ = false;
    bool repaint_ = false;
};

} // namespace Platform
