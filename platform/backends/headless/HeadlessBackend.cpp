#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/runtime/World.h"

namespace Platform {

bool HeadlessBackend::BeginFrame(World& world)
{
    world.input.BeginFrame();
    if (feedInput) feedInput(world);
    return true;
}

} // namespace Platform
