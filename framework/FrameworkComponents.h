#pragma once
#include "platform/runtime/ComponentRegistry.h"

namespace Tovi {
// Adds the framework's components that scene files may name.
void RegisterFrameworkComponents(Platform::ComponentRegistry& registry);
} // namespace Tovi
