#pragma once
#include "platform/runtime/ComponentRegistry.h"

// Adds the app shell's components that scene files may name.
void RegisterShellComponents(Platform::ComponentRegistry& registry);
