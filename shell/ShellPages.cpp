/*
 * Turns a page key into an address from the deployment settings and passes it to the app, provided
 * it is there and passes the https check.
 */
#include "shell/ShellPages.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/app/AppServices.h"

namespace Tovi {

bool IsOpenableShellAddress(std::string_view url) { return Platform::IsPlainHttpsAddress(url); }

void OpenShellPage(Platform::World& world, std::string_view key)
{
    // Both the settings and OpenURL belong to the app, so without one the request ends silently.
    if (!world.app) return;
    std::string url = world.app->deployment.Text("shell", key);
    if (url.empty()) {
        Platform::Log::Warning("no address for the shell page \"" + std::string(key) + "\" in the deployment settings");
        return;
    }
    if (!IsOpenableShellAddress(url)) {
        Platform::Log::Warning("the shell page \"" + std::string(key) + "\" is not opened: \"" + url + "\" is not a plain https address");
        return;
    }
    world.app->OpenURL(url);
}

} // namespace Tovi
