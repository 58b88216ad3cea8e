// SDL's key and text events as the frame's input, while a field takes text and while none
// does: under the offscreen driver, with events pushed into SDL's queue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/backends/sdl/SdlInput.h"
#include "platform/backends/sdl/SdlTextInput.h"
#include "platform/backends/sdl/SdlWindow.h"

namespace {

using namespace Platform;

// Feeds made-up key and text events through SDL's queue into SdlInput and compares the frame's
// Input with a table of cases. Whether SdlTextInput is active when the events are read decides if
// a press is a shortcut or part of typing. The cases share one window, so each first sets the
// typing state, then empties the queue, and only then pushes its own events and pumps them.
SDL_Event Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The event starts zeroed and the copy stops one byte short of the array, so the text stays
// terminated even when cut.
SDL_Event Typed(const char* text)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

TEST(SdlInputTest, KeysAreShortcutsUntilAFieldTakesTextThenTheyType)
{
    // Both variables have to be set before the window exists, since SDL reads them as it starts
    // video and creates the renderer.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    SdlWindow window(WindowRequest{360, 640, false, "input", ""});
    ASSERT_EQ(window.Error(), "");
    SdlInput events(window);
    SdlTextInput keyboard(window);

    struct Case {
        const char* what;
        bool typing;
        std::vector<SDL_Event> sent;
        std::vector<int> keys;
        std::string text;
        bool typingAfter;
    };
    using namespace KeyCode;
    const std::vector<Case> cases = {
        {"P is the screenshot key", false, {Key(SDLK_p), Typed("p")}, {P}, "", false},
        {"in a field, P is a letter", true, {Key(SDLK_p), Typed("p")}, {}, "p", true},
        {"Ctrl+V pastes", true, {Key(SDLK_v, KMOD_LCTRL)}, {Paste}, "", true},
        {"so does Cmd+V", true, {Key(SDLK_v, KMOD_LGUI)}, {Paste}, "", true},
        {"Escape quits the game", false, {Key(SDLK_ESCAPE)}, {Escape}, "", false},
        {"in a field, Escape puts the keyboard away", true, {Key(SDLK_ESCAPE)}, {}, "", false},
        {"a held backspace repeats in a field", true, {Key(SDLK_BACKSPACE), Key(SDLK_BACKSPACE, KMOD_NONE, true)},
         {Backspace, Backspace}, "", true},
        {"elsewhere a held key counts once", false, {Key(SDLK_LEFT), Key(SDLK_LEFT, KMOD_NONE, true)}, {LeftArrow}, "", false},
        {"Enter and the keypad's Enter", true, {Key(SDLK_RETURN), Key(SDLK_KP_ENTER)}, {Return, Return}, "", true},
        {"text arrives as typed, several events in a frame", true, {Typed("2a"), Typed("\xc3\xa9")}, {}, "2a\xc3\xa9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.typing)
            keyboard.Start(Rect{10, 10, 200, 40});
        else
            keyboard.Stop();
        ASSERT_EQ(keyboard.IsActive(), c.typing);
        SDL_PumpEvents();
        // Starting or stopping text input may queue events of its own; pumping first brings in
        // what is pending, so the flush leaves only the case's events to be read.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it.
        for (SDL_Event e : c.sent) ASSERT_EQ(SDL_PushEvent(&e), 1);
        Input input;
        input.BeginFrame();
        ASSERT_TRUE(events.Pump(input));
        EXPECT_EQ(input.keysDown, c.keys);
        EXPECT_EQ(input.inputString, c.text);
        // Reading events can itself end typing: Escape in a field yields no key but leaves the
        // keyboard inactive.
        EXPECT_EQ(keyboard.IsActive(), c.typingAfter);
    }
    keyboard.Stop();
}

} // namespace
