/*
 * Turns a page key into an address from the deployment settings, checks its form and only then
 * asks the app to open it.
 */
#include "shell/ShellPages.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/app/AppServices.h"

namespace Tovi {

bool IsOpenableShellAddress(std::string_view url)
{
    constexpr std::string_view scheme = "https://";
    if (url.substr(0, scheme.size()) != scheme || url.size() == scheme.size()) return false;
    for (char c : url) {
        // Where plain char is signed, a byte such as 0xC3 would be negative and fail the 0x20
        // test; as unsigned it passes.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>') return false;
    }
    return true;
}

void OpenShellPage(Platform::World& world, std::string_view key)
{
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
