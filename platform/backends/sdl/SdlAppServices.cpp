#include "platform/backends/sdl/SdlAppServices.h"

#include <SDL.h>

#include "platform/runtime/Log.h"

namespace Platform {

bool SdlAppServices::OpenURL(const std::string& url)
{
    AppServices::OpenURL(url);
    if (!hasDesktop_) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlAppServices::CaptureScreenshot(const std::string& path, float scale) { return capture_ && capture_(path, scale); }

} // namespace Platform
