/*
 * Builds runs without a window. The bundle holds its backend, services, clipboard and typing by
 * value and points the base class at them, so it must not be moved.
 */
#include "targets/headless/HeadlessTarget.h"

#include <cstdlib>

namespace Platform {

HeadlessBundle::HeadlessBundle()
{
    backend_ = &headless_;
    app_ = &services_;
    clipboard_ = &ownClipboard_;
    textInput_ = &typing_;
}

std::string HeadlessTarget::DefaultDataDir(const TargetSettings&) const
{
    // XDG_DATA_HOME goes before HOME; an empty variable counts as unset, and with neither the
    // result is empty.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dressup";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/dressup";
    return "";
}

std::unique_ptr<TargetBundle> HeadlessTarget::Build(const TargetSettings& settings) const
{
    auto bundle = std::make_unique<HeadlessBundle>();
    if (tuning_.buildDrawLists) bundle->Headless().BuildDrawLists(settings.contentDir);
    if (tuning_.showOverlay) bundle->Headless().ShowOverlay(bundle->AdScreen());
    (void)bundle->UseStandIns(settings);
    return bundle;
}

} // namespace Platform
