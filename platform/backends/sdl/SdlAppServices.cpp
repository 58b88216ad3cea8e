/*
 * Sends addresses to the system's browser and screenshot requests to the callback given at
 * construction, logging what fails.
 */
#include "platform/backends/sdl/SdlAppServices.h"

#include <SDL.h>

#include "platform/runtime/Log.h"

namespace Platform {

bool SdlAppServices::OpenURL(const std::string& url)
{
    // The base class is called first, so it learns of the address even when there is no desktop to
    // open it.
    AppServices::OpenURL(url);
    if (!hasDesktop_) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

CaptureResult SdlAppServices::WriteCapture(const std::string& path, float scale) { return WriteCaptureOf(path, scale, {}); }

CaptureResult SdlAppServices::WriteCaptureOf(const std::string& path, float scale, const CaptureView& view)
{
    // An empty callback falls back to the base class; calling it would throw
    // std::bad_function_call.
    if (!capture_) return AppServices::WriteCaptureOf(path, scale, view);
    return capture_(path, scale, view);
}

bool SdlAppServices::CaptureScreenshot(const std::string& path, float scale)
{
    CaptureResult result = WriteCapture(path, scale);
    if (!result.ok) Log::Error("cannot write the screenshot " + path + ": " + result.error);
    return result.ok;
}

} // namespace Platform
