#pragma once
#include "platform/runtime/ComponentRegistry.h"

namespace Platform {
// Audio sources and listeners, and the scene file's "clips".
void RegisterAudio(ComponentRegistry& registry);
} // namespace Platform
