#include "platform/app/TargetBundle.h"

#include "platform/runtime/Log.h"

namespace Platform {

void TargetBundle::InstallInto(World& world)
{
    if (installed_) {
        // One platform, one World: a second would share the window and the SDKs' reports.
        Log::Error("the platform's services are installed in a World already; not again");
        return;
    }
    installed_ = &world;
    BeforeInstall(world);
    app_->InstallInto(world);
    world.audio = audio_;
    if (clipboard_) world.clipboard = clipboard_;
    if (textInput_) world.textInput = textInput_;
    AfterInstall(world);
}

} // namespace Platform
