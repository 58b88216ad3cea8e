/*
 * Turns the browser's html5.h callbacks into a queue of events and feeds that queue to the game's
 * Input. The callbacks hand their events to Take, which appends them and wakes the frame loop;
 * Pump then applies events from the front until Apply refuses one. The refused event and those
 * behind it stay queued in order for the next Pump. Positions wait in CSS pixels and are converted
 * by ToScreen only when applied, so SetScale has to run before Pump.
 */
#include "platform/backends/web/WebInput.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Platform {

namespace {

const char* const Window = EMSCRIPTEN_EVENT_TARGET_WINDOW;

int KeyFor(const EmscriptenKeyboardEvent& e)
{
    std::string key = e.key;
    // Tested before the modifiers are turned away below, or Ctrl+V and Cmd+V would never become
    // Paste.
    if ((e.ctrlKey || e.metaKey) && (key == "v" || key == "V")) return KeyCode::Paste;
    // Other shortcuts stay with the browser: Ctrl+P must not count as the game's P.
    if (e.ctrlKey || e.metaKey || e.altKey) return 0;
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack") return KeyCode::Escape;
    if (key == "p" || key == "P") return KeyCode::P;
    if (key == "ArrowDown") return KeyCode::DownArrow;
    if (key == "ArrowLeft") return KeyCode::LeftArrow;
    if (key == "ArrowRight") return KeyCode::RightArrow;
    if (key == "Backspace") return KeyCode::Backspace;
    if (key == "Enter") return KeyCode::Return;
    return 0;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self)
{
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    WebInput::Kind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebInput::Kind::MouseDown
                        : type == EMSCRIPTEN_EVENT_MOUSEUP   ? WebInput::Kind::MouseUp
                                                             : WebInput::Kind::MouseMove;
    static_cast<WebInput*>(self)->Take({kind, 0, float(e->targetX), float(e->targetY), 0, {}});
    // A press held outside the canvas still ends when the button comes up.
    return kind != WebInput::Kind::MouseMove;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self)
{
    WebInput::Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? WebInput::Kind::FingerDown
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE  ? WebInput::Kind::FingerMove
                        : type == EMSCRIPTEN_EVENT_TOUCHEND   ? WebInput::Kind::FingerUp
                                                              : WebInput::Kind::FingerCancel;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not change in this event; without the check a
        // resting finger would be pressed again when a second one lands.
        if (!t.isChanged) continue;
        static_cast<WebInput*>(self)->Take({kind, t.identifier, float(t.targetX), float(t.targetY), 0, {}});
    }
    // Handled: the page neither scrolls, zooms nor makes mouse events of the touch.
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* self)
{
    WebInput& input = *static_cast<WebInput*>(self);
    if (input.Typing()) {
        // Escape is used up here, so the game does not see it as going back as well.
        if (std::strcmp(e->key, "Escape") == 0) {
            input.StopTyping();
            return EM_TRUE;
        }
        // Letters, digits and the rest go into the field; the editing keys reach the game.
        if (std::strlen(e->key) == 1 && !e->ctrlKey && !e->metaKey) return EM_FALSE;
        // The browser pastes into the field, which hands the text on as typed: a Paste key as
        // well would put it in twice.
        if (KeyFor(*e) == KeyCode::Paste) return EM_FALSE;
    }
    // A held key repeats only where repeating helps in editing; a held Enter or Escape acts once.
    if (e->repeat && std::strcmp(e->key, "Backspace") != 0 && std::strcmp(e->key, "ArrowLeft") != 0 &&
        std::strcmp(e->key, "ArrowRight") != 0)
        return EM_FALSE;
    int key = KeyFor(*e);
    // Zero means the game has no use for the key, and the browser keeps its default action.
    if (!key) return EM_FALSE;
    static_cast<WebInput*>(self)->Take({WebInput::Kind::Key, 0, 0, 0, key, {}});
    // Paste stays the browser's too: the clipboard's text arrives by its own event.
    return key != KeyCode::Paste;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self)
{
    static_cast<WebInput*>(self)->Take({WebInput::Kind::Blur, 0, 0, 0, 0, {}});
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self)
{
    static_cast<WebInput*>(self)->Take({WebInput::Kind::Resize, 0, 0, 0, 0, {}});
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self)
{
    // Hiding the page cancels presses as losing the focus does; showing it again counts as a
    // resize, so that the next frame is drawn.
    static_cast<WebInput*>(self)->Take({e->hidden ? WebInput::Kind::Blur : WebInput::Kind::Resize, 0, 0, 0, 0, {}});
    return EM_FALSE;
}

} // namespace

WebInput::WebInput(const char* selector, std::function<void()> wake) : wake_(std::move(wake))
{
    // Presses and touches are taken on the canvas alone; moves, releases and keys are taken on the
    // whole window. Each callback gets this object as its user data, so it must stay at one
    // address while they are registered.
    emscripten_set_mousedown_callback(selector, this, EM_TRUE, OnMouse);
    // Moves and releases anywhere: a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(Window, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(Window, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(Window, this, EM_TRUE, OnKey);
    emscripten_set_blur_callback(Window, this, EM_TRUE, OnBlur);
    emscripten_set_resize_callback(Window, this, EM_TRUE, OnResize);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
}

WebInput::~WebInput()
{
    // The callbacks hold a pointer to this object, so none may outlive it. The call removes every
    // html5.h listener, including any registered elsewhere.
    emscripten_html5_remove_all_event_listeners();
}

void WebInput::SetScale(float pixelsPerCssPixel, float screenHeight)
{
    scale_ = pixelsPerCssPixel;
    height_ = screenHeight;
}

void WebInput::Take(const Event& e)
{
    // Raised on arrival rather than in Apply, so a repaint does not wait for events queued ahead
    // of it.
    if (e.kind == Kind::Resize) repaint_ = true;
    waiting_.push_back(e);
    // Called after the event is queued, so a loop that wakes and asks HasWaiting finds it.
    if (wake_) wake_();
}

void WebInput::SetTyping(std::function<bool()> typing, std::function<void()> stopTyping)
{
    typing_ = std::move(typing);
    stopTyping_ = std::move(stopTyping);
}

bool WebInput::TakeRepaint()
{
    bool r = repaint_;
    // Reading clears the flag: one resize, or several before the next call, give one repaint.
    repaint_ = false;
    return r;
}

// The browser counts y down from the top, the game up from the bottom. With scale 2 and height
// 1600, the CSS point (100, 50) becomes (200, 1500).
Vector2 WebInput::ToScreen(float x, float y) const { return {x * scale_, height_ - y * scale_}; }

// The caller must clear inputString and keysDown between calls: a key waits while there is text
// and text waits while there are keys, so leftovers would hold up the queue for good.
void WebInput::Pump(Input& input)
{
    mouseChanged_ = false;
    while (!waiting_.empty() && Apply(waiting_.front(), input)) waiting_.pop_front();
}

// Returns false when the event has to wait for a later frame; Pump then leaves it at the front,
// which keeps the order of everything behind it.
bool WebInput::Apply(const Event& e, Input& input)
{
    switch (e.kind) {
    case Kind::MouseMove: {
        Vector2 p = ToScreen(e.x, e.y);
        input.mousePosition = {p.x, p.y, 0};
        break;
    }
    case Kind::MouseDown:
    case Kind::MouseUp: {
        // One button change per frame. A press and release that arrive together are split: the
        // first Pump applies the press and refuses the release, the next one applies the release.
        if (mouseChanged_) return false;
        mouseChanged_ = true;
        Vector2 p = ToScreen(e.x, e.y);
        input.mousePosition = {p.x, p.y, 0};
        bool down = e.kind == Kind::MouseDown;
        (down ? input.mouseButtonDown : input.mouseButtonUp) = true;
        input.mouseButtonHeld = down;
        break;
    }
    case Kind::FingerDown:
        // Fingers decides whether the touch fits into this frame; a refusal keeps it queued.
        if (!fingers_.Down(input, e.finger, ToScreen(e.x, e.y))) return false;
        break;
    case Kind::FingerMove:
        fingers_.Move(input, e.finger, ToScreen(e.x, e.y));
        break;
    case Kind::FingerUp:
    case Kind::FingerCancel:
        if (!fingers_.Up(input, e.finger, ToScreen(e.x, e.y), e.kind == Kind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled))
            return false;
        break;
    case Kind::Blur:
        // Leaving the page mid-press loses the release: the press is cancelled instead.
        input.mouseButtonHeld = false;
        fingers_.CancelAll(input);
        break;
    // A frame sees keys before typed text: what came after the other waits for the next frame,
    // so that a Backspace rubs out the letter typed before it.
    case Kind::Key:
        if (!input.inputString.empty()) return false;
        input.keysDown.push_back(e.key);
        break;
    case Kind::Text:
        if (!input.keysDown.empty()) return false;
        input.inputString += e.text;
        break;
    // Nothing to apply, since Take has already raised repaint_; the event only has to leave the
    // queue.
    case Kind::Resize:
        break;
    }
    return true;
}

} // namespace Platform
