#pragma once
// Every kind of the platform with its components and scene-file sections, for the app and for
// tests that load scenes. A new kind registers itself in its own folder and is added here.
#include "platform/runtime/ComponentRegistry.h"

namespace Platform {
void RegisterPlatformComponents(ComponentRegistry& registry);
} // namespace Platform
