/*
 * Routes page openings and screenshots to two callables given at construction, and falls back to
 * the base class or a plain success when one is empty. CaptureScreenshot goes through WriteCapture
 * to WriteCaptureOf, so every capture chooses its route in one place.
 */
#include "platform/backends/web/WebAppServices.h"

#include "platform/runtime/Log.h"

namespace Platform {

bool WebAppServices::OpenURL(const std::string& url)
{
    if (!IsPlainHttpsAddress(url)) {
        Log::Warning("\"" + url + "\" is not opened: the browser opens plain https addresses only");
        return false;
    }
    // After the check, so the base class never sees a refused address, and before the opener, so
    // it has seen an address whose tab the browser then blocks.
    AppServices::OpenURL(url);
    if (!open_) return true;
    if (!open_(url)) {
        Log::Warning("the browser did not open " + url + " (a blocked popup?)");
        return false;
    }
    return true;
}

CaptureResult WebAppServices::WriteCapture(const std::string& path, float scale) { return WriteCaptureOf(path, scale, {}); }

CaptureResult WebAppServices::WriteCaptureOf(const std::string& path, float scale, const CaptureView& view)
{
    if (!capture_) return AppServices::WriteCaptureOf(path, scale, view);
    return capture_(path, scale, view);
}

bool WebAppServices::CaptureScreenshot(const std::string& path, float scale)
{
    CaptureResult result = WriteCapture(path, scale);
    if (!result.ok) Log::Error("cannot write the screenshot " + path + ": " + result.error);
    return result.ok;
}

#ifdef __EMSCRIPTEN__
extern "C" int dressup_open_page(const char* url);

bool WebBrowserOpener(const std::string& url) { return dressup_open_page(url.c_str()) != 0; }
#endif

} // namespace Platform
