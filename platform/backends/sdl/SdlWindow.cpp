#include "platform/backends/sdl/SdlWindow.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/backends/sdl/QuietStderr.h"

namespace Platform {
namespace {

// Fits the requested size into the desktop's usable area, keeping the shape.
void FitToDesktop(int& width, int& height)
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // A little room for the title bar and the window frame.
    double room = std::min(usable.w * 0.95 / width, usable.h * 0.92 / height);
    if (room >= 1) return;
    width = std::max(1, int(std::lround(width * room)));
    height = std::max(1, int(std::lround(height * room)));
}

} // namespace

SdlWindow::SdlWindow(const WindowRequest& request)
{
    // One tap reaches the game once: no mouse events made from touches, nor the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    int started;
    {
        // The windowing libraries print their probing of absent displays themselves.
        QuietStderr quiet;
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (started != 0) {
        error_ = std::string("cannot open the display: ") + SDL_GetError();
        return;
    }
    sdlStarted_ = true;
    // When no display answers, SDL falls back to a window that nobody sees: only a run that
    // asked for one (SDL_VIDEODRIVER=offscreen or dummy) may have it.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (!asked || std::strstr(asked, driver) == nullptr) {
            const char* display = std::getenv("DISPLAY");
            const char* wayland = std::getenv("WAYLAND_DISPLAY");
            error_ = std::string("cannot open the display ") +
                     (display && *display ? "\"" + std::string(display) + "\"" : wayland && *wayland ? "\"" + std::string(wayland) + "\"" : "") +
                     ": no X11 or Wayland display answered; run with --headless, or under Xvfb: xvfb-run -a scripts/run.sh";
            return;
        }
    }
    // SVG needs no flag: SDL_image reads it itself.
    imageStarted_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!imageStarted_) {
        error_ = std::string("cannot start SDL_image for PNG: ") + IMG_GetError();
        return;
    }
    if (TTF_Init() != 0) {
        error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return;
    }
    ttfStarted_ = true;

    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // Without a screen there is nothing to accelerate: probing GL for the window's surface
    // would only load the GL libraries to unload them again.
    if (offscreen_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int width = std::max(1, request.width), height = std::max(1, request.height);
    if (!offscreen_) FitToDesktop(width, height);
    window_ = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("cannot open the window: ") + SDL_GetError();
        return;
    }
    // No on-screen keyboard or input method: the game reads no text.
    SDL_StopTextInput();

    // The first driver that works is the fastest one SDL has; software is the last resort.
    Uint32 vsync = request.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, vsync);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("cannot create a renderer: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name ? info.name : "?";
        // The software renderer says it syncs but only copies to the window.
        vsync_ = !offscreen_ && (info.flags & SDL_RENDERER_SOFTWARE) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlWindow::~SdlWindow()
{
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttfStarted_) TTF_Quit();
    if (imageStarted_) IMG_Quit();
    // Speakers left open for the process's exit stay so: SDL_Quit would wait for their thread.
    if (sdlStarted_) {
        if (SDL_WasInit(SDL_INIT_AUDIO))
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        else
            SDL_Quit();
    }
}

SDL_Point SdlWindow::PixelSize() const
{
    SDL_Point size{0, 0};
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
    return size;
}

SDL_FPoint SdlWindow::PixelsPerWindowPixel() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_Point pixels = PixelSize();
    return {w > 0 ? float(pixels.x) / float(w) : 1.0f, h > 0 ? float(pixels.y) / float(h) : 1.0f};
}

} // namespace Platform
