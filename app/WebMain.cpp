// dressup in a browser: the game on the page's canvas, its frames run by the page's event
// loop. main sets the game up and returns; the page keeps it. The page and its tests reach it
// through the functions below (web/index.html wraps them as window.dressup).
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "platform/backends/web/WebBackend.h"
#include "platform/replay/Replay.h"
#include "platform/runtime/Log.h"

namespace {

using namespace DressUpApp;

// The page's one game, for as long as the page is open.
struct PageGame {
    Options options;
    Platform::WebBackend* backend = nullptr;
    std::unique_ptr<GameApp> game;
    std::string answer; // the last string handed to the page
};
PageGame* page = nullptr;

void Stopped(const std::string& why)
{
    std::fprintf(stderr, "dressup: %s\n", why.c_str());
    EM_ASM({ if (Module['onAbort']) Module['onAbort'](UTF8ToString($0)); }, why.c_str());
}

} // namespace

extern "C" {

// The state dump as JSON (what --dump-state writes on the desktop).
EMSCRIPTEN_KEEPALIVE const char* dressup_web_state()
{
    if (!page || !page->game) return "null";
    page->answer = page->game->StateDump().dump();
    return page->answer.c_str();
}

// Where a tap on an object (a replay's NAME) goes, in CSS pixels from the canvas's top left:
// "x y", or "" when there is no such object on the screen.
EMSCRIPTEN_KEEPALIVE const char* dressup_web_locate(const char* name)
{
    page->answer.clear();
    if (!page || !page->game) return "";
    Platform::World& world = page->game->World();
    Platform::Vector2 at;
    std::string why;
    if (!Platform::Replay::LocateObject(world, name, at, why)) return "";
    float ratio = emscripten_get_device_pixel_ratio();
    page->answer = std::to_string(at.x / ratio) + " " + std::to_string((float(world.screen.height) - at.y) / ratio);
    return page->answer.c_str();
}

// The frame count at the first frame that held every picture at its size; 0 before.
EMSCRIPTEN_KEEPALIVE double dressup_web_first_full_frame() { return page && page->backend ? double(page->backend->FirstFullFrame()) : 0; }
EMSCRIPTEN_KEEPALIVE double dressup_web_frames() { return page && page->game ? double(page->game->World().time.frameCount) : 0; }
EMSCRIPTEN_KEEPALIVE double dressup_web_presents() { return page && page->backend ? double(page->backend->PresentCount()) : 0; }
}

int main(int argc, char** argv)
{
    ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        Stopped(parsed.error);
        return 2;
    }
    page = new PageGame;
    page->options = parsed.options;
    page->options.dataDir = "/data";
    Platform::WebBackendSettings settings;
    settings.contentDir = DRESSUP_CONTENT_DIR;
    auto backend = std::make_unique<Platform::WebBackend>(settings);
    if (!backend->Error().empty()) {
        Stopped(backend->Error());
        return 1;
    }
    page->backend = backend.get();
    page->game = std::make_unique<GameApp>(page->options, std::move(backend));
    GameApp& game = *page->game;
    if (!game.Error().empty()) {
        Stopped(game.Error());
        return 1;
    }
    page->backend->Attach(game.World());
    page->backend->ShowOverlay(game.AdScreen());
    if (!game.LoadScene()) {
        Stopped(game.Error());
        return 1;
    }
    page->backend->RunFrames([] {
        GameApp::StepResult step = page->game->Step();
        if (step == GameApp::StepResult::Failed) Stopped(page->game->Error());
        return step == GameApp::StepResult::Again;
    });
    return 0;
}
