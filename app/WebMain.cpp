// dressup in a browser: the game on the page's canvas, its frames run by the page's event
// loop. main sets the game up and returns; the page keeps it. The page and its tests reach it
// through the functions below (web/index.html wraps them as window.dressup).
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "platform/replay/Replay.h"
#include "targets/web/WebTarget.h"

namespace {

using namespace DressUpApp;

// The page's one game, for as long as the page is open.
struct PageGame {
    std::unique_ptr<GameApp> game;
    Platform::WebBackend* page = nullptr;
    std::string answer; // the last string handed to the page
};
PageGame* running = nullptr;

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
    if (!running) return "null";
    running->answer = running->game->StateDump().dump();
    return running->answer.c_str();
}

// Where a tap on NAME goes (an object, as a replay names it, or a control the platform draws,
// like "AdClose"), in CSS pixels from the canvas's top left: "x y", or "" when it is not on
// the screen.
EMSCRIPTEN_KEEPALIVE const char* dressup_web_locate(const char* name)
{
    if (!running) return "";
    running->answer.clear();
    Platform::World& world = running->game->World();
    Platform::Vector2 at;
    std::string why;
    if (!running->game->Bundle().LocateControl(name, world, at) && !Platform::Replay::LocateObject(world, name, at, why)) return "";
    const double ratio = emscripten_get_device_pixel_ratio();
    running->answer = std::to_string(at.x / ratio) + " " + std::to_string((world.screen.height - at.y) / ratio);
    return running->answer.c_str();
}

// The frame count at the first frame that held every picture at its size; 0 before.
EMSCRIPTEN_KEEPALIVE double dressup_web_first_full_frame() { return running ? double(running->page->FirstFullFrame()) : 0; }
EMSCRIPTEN_KEEPALIVE double dressup_web_frames() { return running ? double(running->game->World().time.frameCount) : 0; }
// The frames run since the last call, the milliseconds they took in all and the longest: "n ms longest".
EMSCRIPTEN_KEEPALIVE const char* dressup_web_frame_work()
{
    if (!running) return "";
    Platform::WebBackend::FrameWork w = running->page->TakeFrameWork();
    running->answer = std::to_string(w.frames) + " " + std::to_string(w.milliseconds) + " " + std::to_string(w.longest);
    return running->answer.c_str();
}
EMSCRIPTEN_KEEPALIVE double dressup_web_presents() { return running ? double(running->page->PresentCount()) : 0; }
}

int main(int argc, char** argv)
{
    ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        Stopped(parsed.error);
        return 2;
    }
    auto game = std::make_unique<GameApp>(parsed.options, Platform::ShippedTarget());
    if (!game->Error().empty()) {
        Stopped(game->Error());
        return 1;
    }
    if (!game->LoadScene()) {
        Stopped(game->Error());
        return 1;
    }
    running = new PageGame{std::move(game), nullptr, {}};
    running->page = &Platform::WebTarget::PageOf(running->game->Bundle());
    running->page->RunFrames([] {
        GameApp::StepResult step = running->game->Step();
        if (step == GameApp::StepResult::Failed) Stopped(running->game->Error());
        return step == GameApp::StepResult::Again;
    });
    return 0;
}
