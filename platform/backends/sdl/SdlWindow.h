#pragma once
// The game's window and its renderer: SDL, SDL_image and SDL_ttf are started here and
// stopped when the window goes.

#include <SDL.h>

#include <string>

namespace Platform {

struct WindowRequest {
    int width = 720;  // window pixels, before fitting to the desktop
    int height = 1280;
    bool vsync = true;
    std::string title = "Dress-up";
};

class SdlWindow {
public:
    explicit SdlWindow(const WindowRequest& request);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Empty when the window and its renderer are up.
    const std::string& Error() const { return error_; }
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }

    // What the renderer draws into, in pixels (more than the window's size on high-DPI screens).
    SDL_Point PixelSize() const;
    // Drawable pixels per window pixel, per axis.
    SDL_FPoint PixelsPerWindowPixel() const;
    // The offscreen and dummy drivers have no desktop and no screen to sync to.
    bool IsOffscreen() const { return offscreen_; }
    // Whether presenting waits for the display; when not, the backend paces frames itself.
    bool HasVsync() const { return vsync_; }
    const char* RendererName() const { return rendererName_.c_str(); }

private:
    std::string error_;
    bool sdlStarted_ = false, imageStarted_ = false, ttfStarted_ = false;
    bool offscreen_ = false;
    bool vsync_ = false;
    std::string rendererName_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

} // namespace Platform
