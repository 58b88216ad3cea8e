#pragma once
#include "platform/runtime/ComponentRegistry.h"

namespace Platform {
// Sprite renderers and cameras, and the scene file's "sprites", "textures" and "materials".
void RegisterGraphics(ComponentRegistry& registry);
} // namespace Platform
