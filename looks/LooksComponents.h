/*
 * Declares the one call that registers the looks components.
 */
#pragma once
#include "platform/runtime/ComponentRegistry.h"

namespace Tovi::Looks {

void RegisterLooksComponents(Platform::ComponentRegistry& registry);

} // namespace Tovi::Looks
