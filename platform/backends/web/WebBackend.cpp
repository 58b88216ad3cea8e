/*
 * Runs the game's frames on the browser's main loop and draws them by handing packed float arrays
 * to JavaScript. In a frame, BeginFrame measures the time and the canvas and pumps input, then
 * EndFrame builds a draw list and submits it only if it differs from what is shown or a repaint
 * was asked for. After enough unchanged frames IdleUntilDue pauses the loop, and Wake resumes it
 * and records the time slept, which the next BeginFrame adds to the delta.
 */
#include "platform/backends/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/backends/web/WebCalls.h"
#include "platform/backends/web/WebInput.h"
#include "platform/backends/web/WebPictures.h"
#include "platform/backends/web/WebText.h"
#include "platform/backends/web/WebTextInput.h"
#include "platform/graphics/drawing/DrawList.h"
#include "platform/graphics/drawing/SceneDrawer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace Platform {

namespace {
// Longer frames (a tab in the background) are not handed to the game as one jump.
constexpr double LongestFrame = 0.1;
// Frames in a row that showed nothing new before the loop may sleep.
constexpr int StillFramesBeforeSleep = 2;
// Picture 1, source 4, target 4, colour 4, angle and centre 3, flip and clip 2: 18 in all. Pack
// writes them in this order and the JavaScript side reads the same layout, so a change must be
// made in both.
constexpr int FloatsPerCommand = 18;
constexpr double MostSplashSeconds = 3;

// Red goes in the top byte and alpha in the lowest: 255, 128, 0, 255 packs to 0xFF8000FF.
uint32_t Packed(Rgba8 c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }
} // namespace

struct WebBackend::Impl {
    explicit Impl(const WebBackendSettings& s)
        : settings(s), pictures(s.contentDir, [this] { Wake(); }), drawer(pictures, texts),
          input(s.canvas.c_str(), [this] { Wake(); }), typing(input)
    {
        input.SetTyping([this] { return typing.IsActive(); }, [this] { typing.Stop(); });
        if (!dressup_web_canvas_open()) error = "the page has no canvas " + settings.canvas + " that draws in 2D";
    }

    void UpdateScreen(Screen& screen)
    {
        // Filled by the page: width, height, pixel ratio, then the left, top, right and bottom
        // insets.
        float m[9];
        dressup_web_canvas_measure(m);
        screen.width = int(m[0]);
        screen.height = int(m[1]);
        float left = m[3], top = m[4], right = m[5], bottom = m[6];
        // The rectangle starts at the bottom inset because y counts upwards here. A 400 by 800
        // canvas with insets of 40 at the top and 20 at the bottom gives y 20 and height 740.
        screen.safeArea = {std::min(left, m[0]), std::min(bottom, m[1]), std::max(0.0f, m[0] - left - right),
                           std::max(0.0f, m[1] - top - bottom)};
        // CSS pixels are 96 to the inch by definition; a phone's are larger than a desktop's,
        // which the ratio tells.
        screen.dpi = 96 * m[2];
        input.SetScale(m[2], m[1]);
        typing.SetScale(m[2], m[1]);
    }

    void Pack(const DrawList& list)
    {
        // The array is kept between frames, so its memory is reused once it has grown to the
        // largest list.
        packed.resize(list.Count() * FloatsPerCommand);
        float* f = packed.data();
        for (const DrawCommand& c : list.Commands()) {
            f[0] = float(c.picture);
            f[1] = float(c.source.x), f[2] = float(c.source.y), f[3] = float(c.source.w), f[4] = float(c.source.h);
            f[5] = c.target.x, f[6] = c.target.y, f[7] = c.target.w, f[8] = c.target.h;
            f[9] = c.colour.r, f[10] = c.colour.g, f[11] = c.colour.b, f[12] = c.colour.a;
            f[13] = float(c.angle), f[14] = c.centre.x, f[15] = c.centre.y;
            f[16] = float(c.flip), f[17] = float(c.clip);
            f += FloatsPerCommand;
        }
        clips.resize(list.ClipCount() * 4);
        for (size_t i = 0; i < list.ClipCount(); ++i) {
            const PixelRect& r = list.Clip(int(i));
            clips[i * 4] = float(r.x), clips[i * 4 + 1] = float(r.y), clips[i * 4 + 2] = float(r.w), clips[i * 4 + 3] = float(r.h);
        }
    }

    void Submit(const DrawList& list)
    {
        Pack(list);
        dressup_web_draw(packed.data(), int(list.Count()), clips.data(), int(list.ClipCount()), Packed(list.Background()), list.Clears());
    }

    void Wake()
    {
        // Callers need not know whether the loop sleeps: a call while it runs changes nothing.
        if (!sleeping) return;
        slept += emscripten_get_now() / 1000 - sleepStart;
        stillFrames = 0;
        sleeping = false;
        // A timeout left running could fire during a later sleep and end it early. The timeout's
        // own callback sets timer to 0 first, so it does not clear itself.
        if (timer) emscripten_clear_timeout(timer);
        timer = 0;
        emscripten_resume_main_loop();
    }

    static void Frame(void* self)
    {
        Impl& d = *static_cast<Impl*>(self);
        if (!d.frame) return;
        const double start = emscripten_get_now();
        const bool more = d.frame();
        const double spent = emscripten_get_now() - start;
        d.work.frames += 1;
        d.work.milliseconds += spent;
        d.work.longest = std::max(d.work.longest, spent);
        if (!more) {
            emscripten_cancel_main_loop();
            // Dropping the function also frees what it captured, and IdleUntilDue then refuses to
            // sleep.
            d.frame = nullptr;
        }
    }

    WebBackendSettings settings;
    std::string error;
    WebText texts;
    WebPictures pictures;
    // Members are constructed in the order declared: the drawer takes pictures and texts, and
    // typing takes input, so those must stay above them.
    SceneDrawer drawer;
    WebInput input;
    WebTextInput typing;
    std::vector<Overlay*> overlays;
    // The list is rebuilt every frame; shown is a copy of the last one submitted, kept to compare
    // against.
    DrawList list, shown;
    bool shownValid = false;
    size_t madeWhenShown = 0;
    std::vector<float> packed, clips;
    int stillFrames = 0;
    size_t presents = 0;
    uint64_t firstFull = 0, firstComplete = 0;
    World* world = nullptr;
    double frameStart = 0, delta = 0, slept = 0, sleepStart = 0;
    bool sleeping = false;
    long timer = 0;
    double startedAt = emscripten_get_now() / 1000;
    std::function<bool()> frame;
    FrameWork work;
};

WebBackend::WebBackend(const WebBackendSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}

WebBackend::~WebBackend()
{
    // The executor's callback captures this backend, so it is removed before the backend goes. The
    // attached World must therefore still exist here.
    if (impl_->world) impl_->world->executor.SetWake(nullptr);
}

const std::string& WebBackend::Error() const { return impl_->error; }

void WebBackend::Attach(World& world)
{
    impl_->world = &world;
    world.executor.SetWake([this] { Wake(); });
    impl_->UpdateScreen(world.screen);
}

void WebBackend::ShowOverlay(Overlay& overlay)
{
    // Overlays are kept as plain pointers and not owned; showing one again does not draw it twice.
    if (std::find(impl_->overlays.begin(), impl_->overlays.end(), &overlay) == impl_->overlays.end()) impl_->overlays.push_back(&overlay);
    // A person looks at the page: the overlay's buttons are theirs to press.
    overlay.Attend();
}

bool WebBackend::BeginFrame(World& world)
{
    if (!impl_->error.empty()) return false;
    if (impl_->world != &world) Attach(world);
    world.input.BeginFrame();
    Impl& d = *impl_;
    const double now = emscripten_get_now() / 1000;
    // There is no earlier frame to measure from, so the first takes its nominal length, 1/60 s at
    // 60 frames per second; the max avoids dividing by zero.
    if (d.frameStart == 0)
        d.delta = 1.0 / std::max(1, world.framesPerSecond);
    else {
        // A sleep while nothing was due is game time passing as it would have in frames.
        const double elapsed = now - d.frameStart;
        // Only time awake is capped. With 5.02 s elapsed and 5 s of it slept, the delta is 0.02 +
        // 5 = 5.02 s; with 5 s elapsed and no sleep it is 0.1 s. The min keeps the sleep from
        // exceeding the time elapsed.
        d.delta = std::clamp(elapsed - d.slept, 0.0, LongestFrame) + std::min(d.slept, elapsed);
    }
    d.slept = 0;
    d.frameStart = now;
    d.UpdateScreen(world.screen);
    d.input.Pump(world.input);
    return true;
}

void WebBackend::EndFrame(World& world)
{
    if (!impl_->error.empty()) return;
    Impl& d = *impl_;
    if (world.resources)
        for (const std::string& texture : world.resources->TakeUnloadedTextures()) d.pictures.Release(texture);
    d.drawer.Build(world, d.list);
    d.drawer.AddOverlays(world, d.overlays, d.list);
    // A picture or text finished since the last submit can change the canvas while the draw
    // commands stay equal, so the counts are compared as well.
    const size_t made = d.pictures.MadeCount() + d.texts.MadeCount();
    // Taking the request clears it even if the splash holds this frame back. Nothing is lost:
    // shownValid is still false then, so the first frame after the splash is drawn anyway.
    const bool repaint = d.input.TakeRepaint();
    const bool still = d.shownValid && made == d.madeWhenShown && d.list.SameDrawing(d.shown);
    // The page's splash stays until a frame has every picture, rather than the pictures
    // popping in one by one; a picture that takes long does not hold it for ever.
    const bool complete = d.pictures.ThisFrameIsComplete() && d.pictures.Waiting() == 0;
    const bool splash = !d.firstComplete && !complete && emscripten_get_now() / 1000 - d.startedAt < MostSplashSeconds;
    if (!d.firstComplete && complete) {
        d.firstComplete = world.time.frameCount;
        EM_ASM({ if (Module['onCompleteFrame']) Module['onCompleteFrame'](); });
    }
    if ((!still || repaint) && !splash) {
        d.Submit(d.list);
        ++d.presents;
        d.shown = d.list;
        d.shownValid = true;
        d.madeWhenShown = made;
    }
    // Counts unchanged frames in a row; a single changed one starts the count again.
    d.stillFrames = still ? d.stillFrames + 1 : 0;
    d.texts.EndFrame();
    d.pictures.EndFrame();
    if (!d.firstFull && d.pictures.LastFrameWasFull()) {
        d.firstFull = world.time.frameCount;
        EM_ASM({ if (Module['onFirstFrame']) Module['onFirstFrame'](); });
    }
}

double WebBackend::FrameDelta() { return impl_->delta; }

void WebBackend::IdleUntilDue(double seconds)
{
    Impl& d = *impl_;
    if (!d.error.empty() || seconds <= 0 || d.sleeping || !d.frame) return;
    // Waiting input or unfinished pictures need further frames, so the loop stays awake for them.
    if (d.stillFrames < StillFramesBeforeSleep || d.input.HasWaiting() || d.pictures.Waiting() > 0) return;
    // The display's frames stop; input, posted work, a finished picture or the due time
    // start them again.
    d.sleeping = true;
    d.sleepStart = emscripten_get_now() / 1000;
    emscripten_pause_main_loop();
    // An infinite wait sets no timer and leaves waking to the other sources. Others are capped at
    // a day, 86400 s; waking early costs only a few frames before the loop sleeps again.
    if (std::isfinite(seconds))
        d.timer = emscripten_set_timeout([](void* self) {
            Impl& d = *static_cast<Impl*>(self);
            d.timer = 0;
            d.Wake();
        }, std::min(seconds, 86400.0) * 1000, &d);
}

void WebBackend::Wake() { impl_->Wake(); }

void WebBackend::RunFrames(std::function<bool()> frame)
{
    // Kept in the Impl because the frames run after this function has returned.
    impl_->frame = std::move(frame);
    // 0: the browser's own pace (requestAnimationFrame). Not an endless loop of ours: main returns.
    emscripten_set_main_loop_arg(Impl::Frame, impl_.get(), 0, 0);
}

CaptureResult WebBackend::Capture(const World& world, const std::string& path, float scale, const CaptureView& view)
{
    Impl& d = *impl_;
    if (!d.error.empty()) return {false, 0, 0, d.error};
    // The picture as it settles: every image at its drawn size where the page has it (it
    // cannot be waited for here: the browser makes pictures between frames).
    DrawerOptions exact;
    exact.waitForExactSizes = true;
    DrawList shot;
    // An unset camera means the whole World with its overlays. One that was set but no longer
    // exists is an error, not a capture of everything; a single camera's picture has no overlays.
    if (!view.camera.IsUnset()) {
        exact.cameraOnly = view.camera.Get();
        if (!exact.cameraOnly) return {false, 0, 0, "the camera to capture is gone"};
        d.drawer.Build(world, shot, exact);
    } else {
        d.drawer.Build(world, shot, exact);
        d.drawer.AddOverlays(world, d.overlays, shot);
    }
    // This overwrites the arrays the frames use, which is harmless since Submit packs again before
    // drawing. The shot has its own list, so the comparison with the shown frame is undisturbed.
    d.Pack(shot);
    int size[2] = {0, 0};
    if (!dressup_web_capture(d.packed.data(), int(shot.Count()), d.clips.data(), int(shot.ClipCount()), Packed(shot.Background()),
                             shot.Clears(), scale, path.c_str(), size))
        return {false, 0, 0, "the browser could not make the picture"};
    return {true, size[0], size[1], ""};
}

WebBackend::FrameWork WebBackend::TakeFrameWork()
{
    FrameWork w = impl_->work;
    // Reading starts a new measurement, so two readers would each get only part of the frames.
    impl_->work = {};
    return w;
}

TextInput& WebBackend::Typing() { return impl_->typing; }

size_t WebBackend::PresentCount() const { return impl_->presents; }
bool WebBackend::LastFrameWasFull() const { return impl_->pictures.LastFrameWasFull(); }
uint64_t WebBackend::FirstFullFrame() const { return impl_->firstFull; }
uint64_t WebBackend::FirstCompleteFrame() const { return impl_->firstComplete; }
// The list built last, which may not have been submitted if it was unchanged or the splash held it
// back.
const DrawList& WebBackend::LastFrame() const { return impl_->list; }

} // namespace Platform
