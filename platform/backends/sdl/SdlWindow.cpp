#include "platform/backends/sdl/SdlWindow.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <dlfcn.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/backends/sdl/QuietStderr.h"
#include "platform/runtime/Log.h"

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

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Asked of SDL's own connection library, already loaded for the x11 driver, on a connection of
// our own that is closed again: no GL library is touched.
bool X11RendersOnAGpu()
{
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return false;
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Query = int (*)(void*, const char*, int*, int*, int*);
    auto open = reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<Close>(dlsym(x11, "XCloseDisplay"));
    auto query = reinterpret_cast<Query>(dlsym(x11, "XQueryExtension"));
    bool direct = false;
    if (open && close && query) {
        if (void* display = open(nullptr)) {
            int opcode = 0, event = 0, error = 0;
            for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
                direct = direct || query(display, extension, &opcode, &event, &error) != 0;
            close(display);
        }
    }
    dlclose(x11);
    return direct;
}

} // namespace

RendererChoice ChooseRenderer(const GraphicsProbe& probe)
{
    if (!probe.renderDriver.empty())
        return {probe.renderDriver == "software", "SDL_RENDER_DRIVER asks for " + probe.renderDriver};
    const std::string& video = probe.videoDriver;
    if (video == "offscreen" || video == "dummy") return {true, "the " + video + " driver has no screen to accelerate"};
    if (!probe.gpuDevice) return {true, "no GPU found"};
    if (video == "x11" && !probe.x11Direct) return {true, "the X server renders no GL on a GPU"};
    return {false, "a GPU is there"};
}

GraphicsProbe ProbeGraphics()
{
    GraphicsProbe probe;
    if (const char* driver = SDL_GetCurrentVideoDriver()) probe.videoDriver = driver;
    if (const char* asked = std::getenv("SDL_RENDER_DRIVER"); asked && *asked) probe.renderDriver = asked;
    std::error_code ec;
    for (const auto& node : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = node.path().filename().string();
        probe.gpuDevice = probe.gpuDevice || name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0;
    }
    probe.gpuDevice = probe.gpuDevice || std::filesystem::exists("/dev/nvidia0", ec);
    if (probe.videoDriver == "x11" && probe.gpuDevice) probe.x11Direct = X11RendersOnAGpu();
    return probe;
}

std::string PlaceShaderCache(const std::string& gameCacheDir)
{
    for (const char* name : {"MESA_SHADER_CACHE_DISABLE", "MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DISABLE", "MESA_GLSL_CACHE_DIR"})
        if (IsSet(name)) return std::string("as ") + name + " says";
    if (gameCacheDir.empty()) return "left to the driver";
    const std::filesystem::path dir = std::filesystem::path(gameCacheDir).parent_path() / "shaders";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The driver maps its cache files and dies when the disk cannot give the pages it wrote.
    constexpr unsigned long long Room = 64ull << 20;
    struct statvfs disk {};
    const bool roomy = !ec && statvfs(dir.c_str(), &disk) == 0 && (unsigned long long)disk.f_bavail * disk.f_frsize >= Room;
    if (!roomy) {
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        setenv("MESA_GLSL_CACHE_DISABLE", "true", 0);
        return "off: the cache folder's disk is nearly full";
    }
    setenv("MESA_SHADER_CACHE_DIR", dir.c_str(), 0);
    setenv("MESA_GLSL_CACHE_DIR", dir.c_str(), 0);
    return "in " + dir.string();
}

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
    const RendererChoice choice = ChooseRenderer(ProbeGraphics());
    std::string shaders;
    if (choice.software) {
        // The window's surface is copied to the screen as it is: probing GL to accelerate it
        // would load a GL driver that is then not used, or draw through one on the CPU.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        shaders = PlaceShaderCache(request.cacheDir);
    }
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

    // With a GPU, the first driver that works is the fastest one SDL has; software is the
    // last resort.
    Uint32 vsync = request.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    int index = -1;
    for (int i = 0; choice.software && i < SDL_GetNumRenderDrivers(); ++i)
        if (SDL_RendererInfo driverInfo; SDL_GetRenderDriverInfo(i, &driverInfo) == 0 && std::strcmp(driverInfo.name, "software") == 0) index = i;
    renderer_ = SDL_CreateRenderer(window_, index, vsync);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("cannot create a renderer: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name ? info.name : "?";
        Log::Info("drawing with SDL's " + rendererName_ + " renderer: " + choice.why + (choice.software ? ", framebuffer acceleration off" : "") +
                  (shaders.empty() ? "" : "; the GL shader cache " + shaders));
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
