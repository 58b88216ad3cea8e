/*
 * Captures the frame into a scratch file, reads it back and hands the bytes to the page as a
 * download. Every outcome, early refusals included, goes through one answer function that posts
 * the result to the world's executor.
 */
#include "platform/backends/web/WebScreenshots.h"

#include <cstdio>

#include "platform/app/AppServices.h"
#include "platform/runtime/DurableFile.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/sim/SimScreenshots.h"

namespace Platform {

void WebScreenshots::CaptureAndExport(World& world, float scale, const CaptureView& view, std::function<void(const ExportResult&)> done)
{
    auto answer = [&world, done](ExportResult result) {
        if (!result.ok) Log::Warning("cannot export the screenshot: " + result.error);
        // As on the phone, the answer never comes inside the call.
        world.executor.Post([done, result] { done(result); });
    };
    if (!world.app) return answer({false, {}, "", "the game runs in no app"});
    if (!download_) return answer({false, {}, "", "this browser page cannot download files"});
    std::string name = SimScreenshots::PictureName(world.app->LocalNow());
    // The counter gives each export its own file, so two under way at once do not overwrite each
    // other.
    std::string part = scratchDir_ + "/.export-" + std::to_string(++exports_) + ".png.part";
    // Runs once the frame is captured and uses both this object and the world, so both must still
    // be there then.
    world.app->CaptureScreenshotAtEndOfFrame(part, scale, [this, answer, name, part](const CaptureResult& capture) {
        ExportResult result;
        result.resolution = {capture.width, capture.height};
        if (!capture.ok) {
            result.error = capture.error;
        } else if (FileRead read = ReadFileIfThere(part); read.state != FileRead::State::Read) {
            result.error = "the captured picture " + part + " " + (read.problem.empty() ? "is gone" : read.problem);
        } else if (std::string refused = download_(name, read.text); !refused.empty()) {
            result.error = "the browser did not take the download " + name + ": " + refused;
        } else {
            result.ok = true;
            result.file = name;
        }
        // Removed whatever the outcome, so that failed exports leave no files behind.
        std::remove(part.c_str());
        answer(result);
    }, view);
}

#ifdef __EMSCRIPTEN__
extern "C" int dressup_download(const char* name, const char* bytes, int size, char* error, int errorSize);

std::string WebBrowserDownload(const std::string& name, const std::string& bytes)
{
    char error[256] = {};
    if (dressup_download(name.c_str(), bytes.data(), int(bytes.size()), error, int(sizeof error))) return "";
    // An empty string means success to the caller, so a refusal without a message still needs a
    // word.
    return error[0] ? error : "refused";
}
#endif

} // namespace Platform
