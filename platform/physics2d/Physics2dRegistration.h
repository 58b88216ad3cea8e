#pragma once
#include "platform/runtime/ComponentRegistry.h"

namespace Platform {
// The 2D colliders.
void RegisterPhysics2d(ComponentRegistry& registry);
} // namespace Platform
