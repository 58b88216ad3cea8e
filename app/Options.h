#pragma once
// Command-line options of the `dressup` executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/AppServices.h"
#include "platform/runtime/Screen.h"

namespace DressUpApp {

struct Options {
    std::string scene;          // empty: the shipped scene
    bool headless = false;
    int64_t frames = -1;        // -1: until the app quits; the same range on every CPU
    std::string dataDir;        // empty: the per-user folder
    Platform::RuntimePlatform platform = Platform::RuntimePlatform::Desktop;
    std::string logFile;
    std::string dumpState;
    std::string replay;
    std::string ads = "phone"; // the advertising stand-ins' profile: a name in content/ads or a file
    bool help = false;
    // The window, or with --headless the screen that the game sees.
    int windowWidth = 720;
    int windowHeight = 1280;
    struct Inset {
        int left = 0, top = 0, right = 0, bottom = 0;
    } safeAreaInset;            // window pixels kept free at each edge, like a phone's notch
    std::string screenshot;     // at quit, the last frame as PNG
    std::string galleryDir;     // empty: the player's pictures folder
    std::string language;       // empty: the stored choice, else the system's
    std::optional<bool> permissionAnswer; // headless: the answer to a permission dialog
    bool vsync = true;
    // The game's random choices (the dice, the sounds). None: from the clock in a window,
    // fixed headless and in replays, so that those repeat.
    std::optional<uint32_t> seed;
};
// The seed a run uses: --seed, else fixed for headless runs and replays, else `clock`.
uint32_t SeedFor(const Options& options, uint32_t clock);

struct ParsedOptions {
    Options options;
    std::string error; // empty when the command line was fine
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
// The screen of --window and --safe-area, for a headless run (a window measures its own).
Platform::Screen ScreenFor(const Options& options);
std::string UsageText();

} // namespace DressUpApp
