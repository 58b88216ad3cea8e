/*
 * Registers TouchScreen through its class description, the one component added here.
 */
#include "framework/FrameworkComponents.h"

#include "framework/TouchScreen.h"

namespace Tovi {

void RegisterFrameworkComponents(Platform::ComponentRegistry& registry) { registry.Add(TouchScreen::Description()); }

} // namespace Tovi
