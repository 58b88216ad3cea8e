#pragma once
#include "platform/runtime/ComponentRegistry.h"

namespace Tovi::SlotDecorator {
// Adds the dress-up components that scene files may name.
void RegisterDressUpComponents(Platform::ComponentRegistry& registry);
} // namespace Tovi::SlotDecorator
