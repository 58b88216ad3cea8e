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
    // The game's cache folder (pictures); a GL driver's shader cache goes next to it.
    std::string cacheDir;
};

// What the machine offers for drawing, found without loading a GL driver.
struct GraphicsProbe {
    std::string videoDriver;  // SDL's: "x11", "wayland", "offscreen", ...
    bool gpuDevice = false;   // a GPU's device node (/dev/dri, /dev/nvidia0)
    bool x11Direct = false;   // the X server renders GL on a GPU for its clients (DRI2, DRI3, NVIDIA's)
    std::string renderDriver; // SDL_RENDER_DRIVER, when set
};

struct RendererChoice {
    bool software = false; // SDL's software renderer, framebuffer acceleration off
    std::string why;       // for the start-up log line
};

// A hardware GL when the machine has one; otherwise the software renderer, which draws a
// frame several times faster than GL on a CPU and loads no GL driver. SDL_RENDER_DRIVER wins.
RendererChoice ChooseRenderer(const GraphicsProbe& probe);
// Looks at the running video driver, the device nodes and the X server's extensions.
GraphicsProbe ProbeGraphics();
// Before a GL driver loads: its shader cache goes in the game's cache folder, or, with the
// folder's disk nearly full (where a driver that maps its cache files dies), nowhere. A
// choice the user made in the environment is kept. Returns what was done, for the log.
std::string PlaceShaderCache(const std::string& gameCacheDir);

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
