#include "resources/DynamicUnloader.h"

#include "platform/resources/Resources.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

using namespace Platform;

const ClassDescription& DynamicUnloader::Description()
{
    static const ClassDescription d{ClassBuilder<DynamicUnloader, Component>("DynamicUnloader")};
    return d;
}

void DynamicUnloader::ConfirmNeedUnload() { needUnload = true; }

void DynamicUnloader::Start()
{
    if (_inst) return;
    _inst = this;
    GetWorld().DontDestroyOnLoad(GetSceneObject());
}

FrameDue DynamicUnloader::NextFrameDue() const
{
    if (!needUnload) return FrameDue::Never();
    // Update runs once the clock is past this; a little after it is due is soon enough.
    return FrameDue::AtGameTime(double(lastCheck + checkDelay) + 1e-3);
}

void DynamicUnloader::Update()
{
    double now = GetWorld().time.time;
    if (!(now > lastCheck + checkDelay) || !needUnload) return;
    if (Resources* resources = GetWorld().resources) resources->UnloadUnusedAssets();
    lastCheck = float(now);
    needUnload = false;
}
