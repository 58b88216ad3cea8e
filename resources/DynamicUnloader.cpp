/*
 * Collects clean-up requests in a flag shared through the World and serves them together from
 * Update, once checkDelay of game time has passed since the last clean-up.
 */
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

void DynamicUnloader::ConfirmNeedUnload(World& world) { world.Single<Shared>().needUnload = true; }

bool DynamicUnloader::IsUnloadPending(World& world) { return world.Single<Shared>().needUnload; }

void DynamicUnloader::Start()
{
    Shared& shared = Single<Shared>();
    // The first unloader to start stays registered and outlives scene loads.
    if (shared._inst) return;
    shared._inst = this;
    GetWorld().DontDestroyOnLoad(GetSceneObject());
}

FrameDue DynamicUnloader::NextFrameDue() const
{
    if (!Single<Shared>().needUnload) return FrameDue::Never();
    // Update runs once the clock is past this; a little after it is due is soon enough.
    return FrameDue::AtGameTime(double(lastCheck + checkDelay) + 1e-3);
}

void DynamicUnloader::Update()
{
    double now = GetWorld().time.time;
    bool& needUnload = Single<Shared>().needUnload;
    // After a clean-up at 10.0, requests at 10.1 and 10.3 share the first update past 10.5; after
    // a longer quiet spell the next update serves one.
    if (!(now > lastCheck + checkDelay) || !needUnload) return;
    if (Resources* resources = GetWorld().resources) resources->UnloadUnusedAssets();
    lastCheck = float(now);
    needUnload = false;
}
