/*
 * Clears old input before the feeder adds this frame's, so fed events survive; at the frame's end
 * unloaded textures are taken and only counted.
 */
#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/resources/Resources.h"
#include "platform/runtime/World.h"

namespace Platform {

bool HeadlessBackend::BeginFrame(World& world)
{
    world.input.BeginFrame();
    if (feedInput) feedInput(world);
    return true;
}

} // namespace Platform

namespace Platform {

void HeadlessBackend::EndFrame(World& world)
{
    if (world.resources) releasedTextures += world.resources->TakeUnloadedTextures().size();
}

} // namespace Platform
