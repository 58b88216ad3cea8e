#include "platform/backends/sdl/SdlInput.h"

#include <algorithm>

#include "platform/backends/sdl/SdlWindow.h"

namespace Platform {
namespace {

int KeyFor(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_p: return KeyCode::P;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    default: return 0;
    }
}

} // namespace

Vector2 SdlInput::MousePixels(int x, int y) const
{
    SDL_FPoint scale = window_.PixelsPerWindowPixel();
    SDL_Point size = window_.PixelSize();
    return {float(x) * scale.x, float(size.y) - float(y) * scale.y};
}

Vector2 SdlInput::FingerPixels(float x, float y) const
{
    SDL_Point size = window_.PixelSize();
    return {x * float(size.x), (1 - y) * float(size.y)};
}

bool SdlInput::Pump(Input& input)
{
    mouseChanged_ = false;
    for (SDL_Event e; SDL_PollEvent(&e);) Take(e);
    while (!waiting_.empty() && Apply(waiting_.front(), input)) waiting_.pop_front();
    return !quit_;
}

void SdlInput::Take(const SDL_Event& e)
{
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event != SDL_WINDOWEVENT_MOVED) repaint_ = true;
    // Wake-ups from other threads carry nothing for the frame.
    if (e.type >= SDL_USEREVENT) return;
    waiting_.push_back(e);
}

bool SdlInput::WaitForEvent(int milliseconds)
{
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, milliseconds < 0 ? -1 : milliseconds) == 0) return false;
    Take(e);
    return true;
}

bool SdlInput::Apply(const SDL_Event& e, Input& input)
{
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Vector2 p = MousePixels(e.motion.x, e.motion.y);
        input.mousePosition = {p.x, p.y, 0};
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (mouseChanged_) return false;
        mouseChanged_ = true;
        Vector2 p = MousePixels(e.button.x, e.button.y);
        input.mousePosition = {p.x, p.y, 0};
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        (down ? input.mouseButtonDown : input.mouseButtonUp) = true;
        input.mouseButtonHeld = down;
        break;
    }
    case SDL_FINGERDOWN:
        if (!fingers_.Down(input, e.tfinger.fingerId, FingerPixels(e.tfinger.x, e.tfinger.y))) return false;
        break;
    case SDL_FINGERMOTION:
        fingers_.Move(input, e.tfinger.fingerId, FingerPixels(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (!fingers_.Up(input, e.tfinger.fingerId, FingerPixels(e.tfinger.x, e.tfinger.y))) return false;
        break;
    case SDL_WINDOWEVENT:
        // Leaving the window mid-press loses the release: the press is cancelled instead.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input.mouseButtonHeld = false;
            fingers_.CancelAll(input);
        }
        break;
    case SDL_KEYDOWN: {
        SDL_Keycode sym = e.key.keysym.sym;
        bool typing = SDL_IsTextInputActive();
        // Held down, only the keys that edit text repeat.
        bool edits = sym == SDLK_BACKSPACE || sym == SDLK_LEFT || sym == SDLK_RIGHT;
        if (e.key.repeat && !(typing && edits)) break;
        if (sym == SDLK_v && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI))) {
            input.keysDown.push_back(KeyCode::Paste);
            break;
        }
        // While a field takes text, a letter is typed, not a shortcut (P writes no screenshot),
        // and Escape puts the keyboard away as a phone's back key does, instead of quitting.
        if (typing && sym >= SDLK_a && sym <= SDLK_z) break;
        if (typing && (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK)) {
            SDL_StopTextInput();
            break;
        }
        if (int key = KeyFor(sym)) input.keysDown.push_back(key);
        break;
    }
    case SDL_TEXTINPUT:
        // Only a field that asked gets text (an input method may still send some after).
        if (SDL_IsTextInputActive()) input.inputString += e.text.text;
        break;
    default: break;
    }
    return true;
}

} // namespace Platform
