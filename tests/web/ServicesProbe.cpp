// A page of the browser's platform services alone, for services.mjs: a World whose frames run
// on the page's animation frames, the data folder on IndexedDB with a settings store that
// counts visits, WebAudio, the clipboard, the page opener and the download. The page asks it
// through the probe_ functions and reads probe_state.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/backends/web/WebServices.h"
#include "platform/sdk/ScreenshotExport.h"
#include "platform/runtime/DurableFile.h"
#include "platform/runtime/SettingsStore.h"

using namespace Platform;

namespace {

CaptureResult FakeCapture(const std::string& path, float, const CaptureView&)
{
    // A picture's first bytes are enough for the download's check.
    DurableWriteResult written = WriteFileDurably(path, "\x89PNG\r\n\x1a\nprobe", false);
    if (!written.Ok()) return {false, 0, 0, written.step};
    return {true, 4, 4, ""};
}

struct Probe {
    World world;
    WebServices services{"content", FakeCapture};
    SettingsStore settings{WebServices::DataFolder() + "/settings.json"};
    std::string language;
    std::string lastExport = "none";

    Probe()
    {
        services.InstallInto(world);
        services.app.InstallInto(world);
        world.settings = &settings;
        world.audio = &services.audio;
        world.clipboard = &services.clipboard;
        language = WebServices::DeviceLanguage({"en", "de", "es", "fr", "pt"});
        settings.SetInt("visits", settings.GetInt("visits", 0) + 1);
        (void)settings.Flush();
    }
};

Probe* probe = nullptr;
std::string stateText;

void Frame()
{
    probe->world.RunFrame(1.0 / 60);
    if (probe->settings.IsDirty()) (void)probe->settings.Flush();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* probe_state()
{
    const WebStorageSync& sync = probe->services.storage->Sync();
    nlohmann::json state = {
        {"visits", probe->settings.GetInt("visits", 0)},
        {"language", probe->language},
        {"audio", WebAudioDevice::ContextState()},
        {"playing", probe->services.audio.IsPlaying(1)},
        {"streaming", probe->services.audio.IsStreaming(1)},
        {"clipboard", probe->services.clipboard.GetText().value_or("")},
        {"storage", {{"enabled", sync.Enabled()}, {"pending", sync.Pending()}, {"running", sync.Running()}, {"failures", sync.FailuresInARow()}}},
        {"export", probe->lastExport},
        {"opened", probe->services.app.openedUrls},
    };
    stateText = state.dump();
    return stateText.c_str();
}

EMSCRIPTEN_KEEPALIVE void probe_play(const char* path, double length, int loop)
{
    AudioClip clip{"probe", path, length};
    probe->services.audio.Play(1, clip, loop != 0, 1);
}

EMSCRIPTEN_KEEPALIVE int probe_copy(const char* text) { return probe->services.clipboard.SetText(text) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int probe_open(const char* url) { return probe->services.app.OpenURL(url) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void probe_export()
{
    probe->lastExport = "waiting";
    probe->world.app->screenshots->CaptureAndExport(probe->world, 1, {}, [](const ExportResult& result) {
        probe->lastExport = result.ok ? "ok " + result.file : "failed " + result.error;
    });
}

EMSCRIPTEN_KEEPALIVE void probe_set(const char* key, int value) { probe->settings.SetInt(key, value); }

} // extern "C"

int main()
{
    probe = new Probe();
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
