// dressup: loads a scene and runs the game, in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/runtime/Log.h"
#ifdef DRESSUP_WITH_SDL
#include "platform/backends/sdl/SdlAudioDevice.h"
#include "platform/backends/sdl/SdlBackend.h"
#endif

namespace {

using namespace DressUpApp;

#ifdef DRESSUP_WITH_SDL
using Window = Platform::SdlBackend;
#else
using Window = void;
#endif

// Loads the scene, runs it and writes what was asked for at quit.
int Play(GameApp& game, [[maybe_unused]] const Options& options, [[maybe_unused]] Window* window)
{
    // Failures from the game's constructor are first reported here. Status 2 tells a caller that
    // the options were at fault, 1 that the run failed.
    if (!game.Error().empty()) {
        std::fprintf(stderr, "dressup: %s\n", game.Error().c_str());
        return game.ErrorIsUsage() ? 2 : 1;
    }
#ifdef DRESSUP_WITH_SDL
    // The screen has its size before the scene's components wake up and measure it.
    if (window) {
        window->Attach(game.World());
        window->ShowOverlay(game.AdScreen());
    }
#endif
    if (!game.LoadScene()) {
        std::fprintf(stderr, "dressup: %s\n", game.Error().c_str());
        return 1;
    }
    // The result is kept, not acted on at once, so that a replay that went wrong still gets its
    // state dump.
    bool replayed = game.Run();
#ifdef DRESSUP_WITH_SDL
    // A picture that cannot be written ends the run here, before the dump.
    if (window && !options.screenshot.empty() && !window->CaptureScreenshot(game.World(), options.screenshot, 1)) {
        std::fprintf(stderr, "dressup: cannot write the screenshot %s\n", options.screenshot.c_str());
        return 1;
    }
#endif
    // WriteDump stands first because || would skip it after a failed replay. If both fail, its
    // message has replaced the replay's.
    if (!game.WriteDump() || !replayed) {
        std::fprintf(stderr, "dressup: %s\n", game.Error().c_str());
        return 1;
    }
    return 0;
}

#ifdef DRESSUP_WITH_SDL
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return value && *value;
}

// Takes its own copy of the options, since the data folder is filled in below.
int PlayInWindow(Options options)
{
    // SDL_VIDEODRIVER alone is enough, as it can name a driver that needs no display.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) {
        std::fputs("dressup: no display found; run with --headless, or under Xvfb: xvfb-run -a scripts/run.sh\n", stderr);
        return 1;
    }
    if (options.dataDir.empty()) {
        options.dataDir = Platform::SdlBackend::PrefPath();
        if (options.dataDir.empty()) {
            std::fputs("dressup: no per-user data folder: set HOME or XDG_DATA_HOME, or pass --data-dir DIR\n", stderr);
            return 1;
        }
    }
    Platform::SdlBackendSettings settings;
    settings.windowWidth = options.windowWidth;
    settings.windowHeight = options.windowHeight;
    settings.insetLeft = options.safeAreaInset.left;
    settings.insetTop = options.safeAreaInset.top;
    settings.insetRight = options.safeAreaInset.right;
    settings.insetBottom = options.safeAreaInset.bottom;
    settings.vsync = options.vsync;
    settings.contentDir = DRESSUP_CONTENT_DIR;
    settings.cacheDir = Platform::SdlBackend::CachePath();
    auto backend = std::make_unique<Platform::SdlBackend>(settings);
    if (!backend->Error().empty()) {
        std::fprintf(stderr, "dressup: %s\n", backend->Error().c_str());
        return 1;
    }
    Platform::SdlBackend* window = backend.get();
    auto audio = std::make_unique<Platform::SdlAudioDevice>(DRESSUP_CONTENT_DIR);
    if (!audio->Error().empty()) {
        // A machine without sound still plays, silently.
        Platform::Log::Warning(audio->Error() + "; playing without sound");
        // Leaves `speakers` null below, which the test after Play relies on.
        audio.reset();
    }
    Platform::SdlAudioDevice* speakers = audio.get();
    GameApp game(options, std::move(backend), std::move(audio));
    // The status is held back so that the audio device is told about the exit before `game` is
    // destroyed on return.
    int status = Play(game, options, window);
    // The process ends next: quitting does not wait for the mixing thread to drain its buffers.
    if (speakers) speakers->LeaveOutputToProcessExit();
    return status;
}
#else
// Stands in for the windowed version under the same name, so main needs no #ifdef.
int PlayInWindow(const Options&)
{
    std::fputs("dressup: this build has no window (configured with -DDRESSUP_SDL=OFF); run with --headless\n", stderr);
    return 1;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // Errors come before --help: "--help --bogus" prints the error and returns 2.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "dressup: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    // Opened before the game is built, so that what setup logs can reach the file.
    if (!options.logFile.empty() && !Platform::Log::OpenFile(options.logFile)) {
        std::fprintf(stderr, "dressup: cannot open the log file %s\n", options.logFile.c_str());
        return 2;
    }
    // A headless run skips the display check and the SDL setup altogether.
    if (!options.headless) return PlayInWindow(options);
    GameApp game(options, std::make_unique<Platform::HeadlessBackend>());
    return Play(game, options, nullptr);
}
