#include "platform/backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/backends/sdl/ImageFile.h"
#include "platform/backends/sdl/SdlAppServices.h"
#include "platform/backends/sdl/SdlClipboard.h"
#include "platform/backends/sdl/SdlDrawList.h"
#include "platform/backends/sdl/SdlTurnedCopy.h"
#include "platform/backends/sdl/SdlInput.h"
#include "platform/backends/sdl/SdlText.h"
#include "platform/backends/sdl/SdlTextInput.h"
#include "platform/backends/sdl/SdlTextures.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/drawing/SceneDrawer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace Platform {

namespace {
// Longer frames (a breakpoint, a dragged window) are not handed to the game as one jump.
constexpr double LongestFrame = 0.1;
// Frames in a row that showed nothing new before the loop may sleep: a component that follows
// another's change a frame late still gets its frame.
constexpr int StillFramesBeforeSleep = 2;

// Posted from any thread to wake a frame loop that sleeps in SDL_WaitEventTimeout.
void WakeFrameLoop()
{
    static const Uint32 type = SDL_RegisterEvents(1);
    if (type == Uint32(-1)) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

} // namespace

struct SdlBackend::Impl {
    explicit Impl(const SdlBackendSettings& s)
        : settings(s), window(WindowRequest{s.windowWidth, s.windowHeight, s.vsync, "Dress-up", s.cacheDir})
    {
        if (!window.Error().empty()) return;
        textures = std::make_unique<TextureCache>(window.Renderer(), settings.contentDir, settings.cacheDir);
        textures->RecordStarts(s.startedRasters);
        texts = std::make_unique<TextCache>(window.Renderer(), settings.fontPath.empty() ? settings.contentDir + "/" + ShippedFont : settings.fontPath);
        drawer = std::make_unique<SceneDrawer>(*textures, *texts);
        input = std::make_unique<SdlInput>(window);
        textInput = std::make_unique<SdlTextInput>(window);
        ShowSplash();
        services = std::make_unique<SdlAppServices>(!window.IsOffscreen(), [this](const std::string& path, float scale, const CaptureView& view) {
            if (!world) return CaptureResult{false, 0, 0, "the window shows no game yet"};
            return Capture(*world, path, scale, view);
        });
    }

    // The game's colours and name while the scene loads and its first pictures are drawn,
    // rather than a black window.
    void ShowSplash()
    {
        SDL_Renderer* renderer = window.Renderer();
        SDL_SetRenderDrawColor(renderer, 253, 228, 239, 255);
        SDL_RenderClear(renderer);
        SDL_Point size = window.PixelSize();
        const int fontSize = std::max(16, std::min(size.x, size.y) / 8);
        TextPicture name = texts->Get("Pindora", TextFit{fontSize, fontSize, size.x, 0}, {122, 77, 224, 255}, LineAlignment::Centre);
        if (name.picture) {
            SDL_Rect at{(size.x - name.width) / 2, (size.y - name.height) / 2, name.width, name.height};
            SDL_RenderCopy(renderer, TextureOf(name.picture), nullptr, &at);
        }
        SDL_RenderPresent(renderer);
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

    // Draws the World as it is now, as the player will see it (or as the view's camera alone
    // shows it), and writes the picture.
    CaptureResult Capture(const World& w, const std::string& path, float scale, const CaptureView& view = {})
    {
        // The picture as it settles: every image at its drawn size.
        DrawerOptions exact;
        exact.waitForExactSizes = true;
        if (!view.camera.IsUnset()) {
            exact.cameraOnly = view.camera.Get();
            if (!exact.cameraOnly) return {false, 0, 0, "the camera to capture is gone"};
            drawer->Build(w, list, exact);
            SubmitDrawList(list, window.Renderer(), &turned);
        } else {
            Draw(w, exact);
        }
        CaptureResult result;
        result.ok = SaveRendererPng(window.Renderer(), path, scale, result.error, &result.width, &result.height);
        return result;
    }

    // The scene, and over it the overlays and the system's dialog when one is open.
    void Draw(const World& w, const DrawerOptions& options = {})
    {
        drawer->Build(w, list, options);
        drawer->AddOverlays(w, overlays, list);
        SubmitDrawList(list, window.Renderer(), &turned);
    }

    SdlBackendSettings settings;
    SdlWindow window;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<SceneDrawer> drawer;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<SdlAppServices> services;
    SdlClipboard clipboard;
    std::unique_ptr<SdlTextInput> textInput;
    DrawList list;
    TurnedCopies turned;
    // What the window shows: a frame that would draw the same is neither drawn nor presented.
    DrawList shown;
    bool shownValid = false;
    size_t texturesMade = 0; // pictures and texts made when `shown` was drawn
    int stillFrames = 0;     // frames in a row that showed nothing new
    size_t presents = 0;
    double slept = 0; // seconds slept since the last frame began
    World* world = nullptr;
    std::vector<Overlay*> overlays;
    Uint64 frameStart = 0; // performance counter at the last BeginFrame
    double delta = 0;
};

namespace {

// Picture buffers are large, and a worn item's are freed when it is taken off. glibc raises its
// mmap threshold each time such a buffer is freed, after which later ones come from the heaps of
// the raster threads and stay resident after freeing. A fixed threshold keeps every picture in
// a mapping of its own, which goes back to the system when the picture is freed.
void ReturnFreedPicturesToTheSystem()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace

SdlBackend::SdlBackend(const SdlBackendSettings& settings)
{
    ReturnFreedPicturesToTheSystem();
    impl_ = std::make_unique<Impl>(settings);
}

SdlBackend::~SdlBackend() = default;

const std::string& SdlBackend::Error() const { return impl_->window.Error(); }

void SdlBackend::Attach(World& world)
{
    if (!Error().empty()) return;
    SdlAppServices& services = *impl_->services;
    // Everything the app had set up (platform, data folder, deployment, phone services) carries over.
    if (world.app && world.app != &services) static_cast<AppServices&>(services) = *world.app;
    services.InstallInto(world);
    world.clipboard = &impl_->clipboard;
    if (impl_->textInput) world.textInput = impl_->textInput.get();
    // Work from the SDKs' threads and finished pictures end a sleep of the frame loop.
    world.executor.SetWake(WakeFrameLoop);
    impl_->textures->Pool().SetOnDone(WakeFrameLoop);
    impl_->world = &world;
    impl_->UpdateScreen(world.screen);
}

AppServices& SdlBackend::Services() { return *impl_->services; }
Clipboard& SdlBackend::SystemClipboard() { return impl_->clipboard; }
TextInput& SdlBackend::Typing() { return *impl_->textInput; }

bool SdlBackend::BeginFrame(World& world)
{
    if (!Error().empty()) return false;
    if (impl_->world != &world) Attach(world);
    world.input.BeginFrame();
    Uint64 now = SDL_GetPerformanceCounter();
    if (impl_->frameStart == 0)
        impl_->delta = 1.0 / std::max(1, world.framesPerSecond);
    else
    {
        // A sleep while nothing was due is game time passing as it would have in frames; only
        // the rest is clamped.
        const double elapsed = double(now - impl_->frameStart) / double(SDL_GetPerformanceFrequency());
        impl_->delta = std::clamp(elapsed - impl_->slept, 0.0, LongestFrame) + std::min(impl_->slept, elapsed);
    }
    impl_->slept = 0;
    impl_->frameStart = now;
    impl_->UpdateScreen(world.screen);
    bool open = impl_->input->Pump(world.input);
    return open && !impl_->services->IsQuitRequested();
}

void SdlBackend::EndFrame(World& world)
{
    if (!Error().empty()) return;
    // Pictures of resources unloaded during the frame leave video memory before drawing.
    if (world.resources)
        for (const std::string& texture : world.resources->TakeUnloadedTextures()) impl_->textures->Release(texture);
    SDL_Renderer* renderer = impl_->window.Renderer();
    Impl& d = *impl_;
    d.drawer->Build(world, d.list);
    d.drawer->AddOverlays(world, d.overlays, d.list);
    const size_t made = d.textures->RasterCount() + d.texts->MadeCount();
    const bool repaint = d.input->TakeRepaint();
    const bool still = !d.settings.presentEveryFrame && d.shownValid && made == d.texturesMade && d.list.SameDrawing(d.shown);
    if (!still || repaint) {
        SubmitDrawList(d.list, renderer, &d.turned);
        SDL_RenderPresent(renderer);
        ++d.presents;
        d.shown = d.list;
        d.shownValid = true;
        d.texturesMade = made;
    }
    d.stillFrames = still ? d.stillFrames + 1 : 0;
    impl_->texts->EndFrame();
    impl_->textures->EndFrame();
    // Without a display to wait for, or with nothing presented to wait on it, frames are paced
    // to the game's rate rather than spun.
    if (impl_->settings.vsync && (!impl_->window.HasVsync() || still)) {
        double frequency = double(SDL_GetPerformanceFrequency());
        double elapsed = double(SDL_GetPerformanceCounter() - impl_->frameStart) / frequency;
        double left = 1.0 / std::max(1, world.framesPerSecond) - elapsed;
        if (left > 0) SDL_Delay(Uint32(std::ceil(left * 1000)));
    }
}

double SdlBackend::FrameDelta() { return impl_->delta; }

void SdlBackend::IdleUntilDue(double seconds)
{
    if (!Error().empty() || seconds <= 0) return;
    Impl& d = *impl_;
    if (d.stillFrames < StillFramesBeforeSleep || d.input->HasWaiting() || d.textures->Settling()) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    // Rounded up: woken a little late, what is due is due; a day stands for never.
    const int milliseconds = std::isfinite(seconds) ? int(std::min(std::ceil(seconds * 1000), 86400e3)) : -1;
    // Whatever woke it (input, work, a due time) gets its frames before the next sleep.
    (void)d.input->WaitForEvent(milliseconds);
    d.stillFrames = 0;
    d.slept += double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
}

size_t SdlBackend::PresentCount() const { return impl_->presents; }

void SdlBackend::ShowOverlay(Overlay& overlay)
{
    if (std::find(impl_->overlays.begin(), impl_->overlays.end(), &overlay) == impl_->overlays.end()) impl_->overlays.push_back(&overlay);
    // A person watches the window: its buttons are theirs to press.
    overlay.Attend();
}

bool SdlBackend::CaptureScreenshot(const World& world, const std::string& path, float scale)
{
    if (!Error().empty()) return false;
    CaptureResult result = impl_->Capture(world, path, scale);
    if (!result.ok) Log::Error("cannot write the screenshot " + path + ": " + result.error);
    return result.ok;
}

bool SdlBackend::ReadFrame(const World& world, PixelImage& out, bool cull, float rasterScale)
{
    if (!Error().empty()) return false;
    DrawerOptions options;
    options.cull = cull;
    options.waitForExactSizes = true;
    options.rasterScale = rasterScale;
    impl_->drawer->Build(world, impl_->list, options);
    SDL_Renderer* renderer = impl_->window.Renderer();
    SubmitDrawList(impl_->list, renderer, &impl_->turned);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.pixels.assign(size_t(w) * size_t(h), Pixel{});
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) == 0;
}

size_t SdlBackend::RasterisedCount() const { return impl_->textures->Pool().RasterisedCount(); }
size_t SdlBackend::CacheHitCount() const { return impl_->textures->Pool().DiskHitCount(); }
void SdlBackend::WaitForPictures() { impl_->textures->Pool().WaitUntilIdle(); }

std::string SdlBackend::PrefPath()
{
    char* path = SDL_GetPrefPath("Tovi", "DressUp");
    if (!path) return "";
    std::string result(path);
    SDL_free(path);
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

std::string SdlBackend::CachePath()
{
    std::string base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.cache";
    return base.empty() ? "" : base + "/Tovi/DressUp/pictures";
}

size_t SdlBackend::LastFrameDrawCount() const { return impl_->list.Count(); }
const DrawList& SdlBackend::LastFrame() const { return impl_->list; }

size_t SdlBackend::LastFrameScaledCopyCount() const
{
    size_t scaled = 0;
    for (const DrawCommand& c : impl_->list.Commands()) {
        if (!c.picture || c.source.w <= 0 || c.source.h <= 0) continue;
        const float sx = c.target.w / float(c.source.w), sy = c.target.h / float(c.source.h);
        // Stretched on purpose (a panel's gradient) is not counted.
        const bool keepsShape = std::abs(sx - sy) <= 0.02f * std::max(sx, sy);
        if (keepsShape && (std::abs(c.target.w - float(c.source.w)) >= 0.5f || std::abs(c.target.h - float(c.source.h)) >= 0.5f)) ++scaled;
    }
    return scaled;
}

void SdlBackend::PresentLastFrameCallsOnly()
{
    if (!Error().empty()) return;
    SubmitDrawList(impl_->list, impl_->window.Renderer(), &impl_->turned);
    SDL_RenderPresent(impl_->window.Renderer());
}

} // namespace Platform
