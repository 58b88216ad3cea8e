#pragma once
#include "platform/runtime/ComponentRegistry.h"

namespace Platform {

// The phone packages' components that scene files may name: the screenshot manager and the
// localised text.
void RegisterSdkComponents(ComponentRegistry& registry);

} // namespace Platform
