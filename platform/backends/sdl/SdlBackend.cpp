#include "platform/backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/backends/sdl/ImageFile.h"
#include "platform/backends/sdl/SdlAdOverlay.h"
#include "platform/backends/sdl/SdlAppServices.h"
#include "platform/backends/sdl/SdlDrawList.h"
#include "platform/backends/sdl/SdlInput.h"
#include "platform/backends/sdl/SdlSceneDrawer.h"
#include "platform/backends/sdl/SdlText.h"
#include "platform/backends/sdl/SdlTextures.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/sim/SimAdScreen.h"

namespace Platform {

namespace {
// Longer frames (a breakpoint, a dragged window) are not handed to the game as one jump.
constexpr double LongestFrame = 0.1;
} // namespace

struct SdlBackend::Impl {
    explicit Impl(const SdlBackendSettings& s)
        : settings(s), window(WindowRequest{s.windowWidth, s.windowHeight, s.vsync, "Dress-up"})
    {
        if (!window.Error().empty()) return;
        textures = std::make_unique<TextureCache>(window.Renderer(), settings.contentDir);
        texts = std::make_unique<TextCache>(window.Renderer(), settings.fontPath);
        drawer = std::make_unique<SceneDrawer>(*textures, *texts);
        input = std::make_unique<SdlInput>(window);
        services = std::make_unique<SdlAppServices>(!window.IsOffscreen(), [this](const std::string& path, float scale) {
            return world && Capture(*world, path, scale);
        });
    }

    void UpdateScreen(Screen& screen) const
    {
        SDL_Point size = window.PixelSize();
        if (size.x <= 0 || size.y <= 0) return; // minimised: the game keeps the last size
        SDL_FPoint perWindowPixel = window.PixelsPerWindowPixel();
        screen.width = size.x;
        screen.height = size.y;
        float left = float(settings.insetLeft) * perWindowPixel.x, right = float(settings.insetRight) * perWindowPixel.x;
        float top = float(settings.insetTop) * perWindowPixel.y, bottom = float(settings.insetBottom) * perWindowPixel.y;
        // Screen rectangles start at the bottom left.
        screen.safeArea = {std::min(left, float(size.x)), std::min(bottom, float(size.y)),
                           std::max(0.0f, float(size.x) - left - right), std::max(0.0f, float(size.y) - top - bottom)};
        float dpi = 0;
        if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window.Window())), &dpi, nullptr, nullptr) == 0 && dpi > 0)
            screen.dpi = dpi * perWindowPixel.x;
    }

    void Build(const World& w)
    {
        drawer->Build(w, list);
        if (adScreen) AddAdOverlay(*adScreen, w, *texts, list);
    }

    bool Capture(const World& w, const std::string& path, float scale)
    {
        Build(w);
        list.Submit(window.Renderer());
        std::string error;
        if (!SaveRendererPng(window.Renderer(), path, scale, error)) {
            Log::Error("cannot write the screenshot " + path + ": " + error);
            return false;
        }
        return true;
    }

    SdlBackendSettings settings;
    SdlWindow window;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<SceneDrawer> drawer;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<SdlAppServices> services;
    DrawList list;
    World* world = nullptr;
    SimAdScreen* adScreen = nullptr;
    Uint64 frameStart = 0; // performance counter at the last BeginFrame
    double delta = 0;
};

SdlBackend::SdlBackend(const SdlBackendSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}

SdlBackend::~SdlBackend() = default;

const std::string& SdlBackend::Error() const { return impl_->window.Error(); }

void SdlBackend::Attach(World& world)
{
    if (!Error().empty()) return;
    SdlAppServices& services = *impl_->services;
    if (world.app && world.app != &services) {
        services.platform = world.app->platform;
        services.persistentDataPath = world.app->persistentDataPath;
        services.openedUrls = world.app->openedUrls;
        services.deployment = world.app->deployment;
        services.primaryAds = world.app->primaryAds;
        services.fallbackAds = world.app->fallbackAds;
    }
    world.app = &services;
    impl_->world = &world;
    impl_->UpdateScreen(world.screen);
}

bool SdlBackend::BeginFrame(World& world)
{
    if (!Error().empty()) return false;
    if (impl_->world != &world) Attach(world);
    world.input.BeginFrame();
    Uint64 now = SDL_GetPerformanceCounter();
    if (impl_->frameStart == 0)
        impl_->delta = 1.0 / std::max(1, world.framesPerSecond);
    else
        impl_->delta = std::clamp(double(now - impl_->frameStart) / double(SDL_GetPerformanceFrequency()), 0.0, LongestFrame);
    impl_->frameStart = now;
    impl_->UpdateScreen(world.screen);
    bool open = impl_->input->Pump(world.input);
    return open && !impl_->services->IsQuitRequested();
}

void SdlBackend::EndFrame(World& world)
{
    if (!Error().empty()) return;
    SDL_Renderer* renderer = impl_->window.Renderer();
    impl_->Build(world);
    impl_->list.Submit(renderer);
    SDL_RenderPresent(renderer);
    impl_->texts->EndFrame();
    // Without a display to wait for, frames are paced to the game's rate rather than spun.
    if (impl_->settings.vsync && !impl_->window.HasVsync()) {
        double frequency = double(SDL_GetPerformanceFrequency());
        double elapsed = double(SDL_GetPerformanceCounter() - impl_->frameStart) / frequency;
        double left = 1.0 / std::max(1, world.framesPerSecond) - elapsed;
        if (left > 0) SDL_Delay(Uint32(std::ceil(left * 1000)));
    }
}

double SdlBackend::FrameDelta() { return impl_->delta; }

void SdlBackend::ShowAdvertising(SimAdScreen& screen)
{
    impl_->adScreen = &screen;
    // A person watches the window: the close button is theirs to press.
    screen.interactive = true;
}

bool SdlBackend::CaptureScreenshot(const World& world, const std::string& path, float scale)
{
    if (!Error().empty()) return false;
    return impl_->Capture(world, path, scale);
}

std::string SdlBackend::PrefPath()
{
    char* path = SDL_GetPrefPath("Tovi", "DressUp");
    if (!path) return "";
    std::string result(path);
    SDL_free(path);
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

size_t SdlBackend::LastFrameDrawCount() const { return impl_->list.Count(); }

void SdlBackend::PresentLastFrameCallsOnly()
{
    if (!Error().empty()) return;
    impl_->list.Submit(impl_->window.Renderer());
    SDL_RenderPresent(impl_->window.Renderer());
}

} // namespace Platform
