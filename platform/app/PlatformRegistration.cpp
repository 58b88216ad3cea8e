/*
 * Puts the components of graphics, 2D physics, UI and audio into the given registry, one call for
 * each kind, in that order.
 */
#include "platform/app/PlatformRegistration.h"

#include "platform/audio/AudioRegistration.h"
#include "platform/graphics/GraphicsRegistration.h"
#include "platform/physics2d/Physics2dRegistration.h"
#include "platform/ui/UiRegistration.h"

namespace Platform {

void RegisterPlatformComponents(ComponentRegistry& registry)
{
    RegisterGraphics(registry);
    RegisterPhysics2d(registry);
    RegisterUi(registry);
    RegisterAudio(registry);
}

} // namespace Platform
