#pragma once
#include "platform/runtime/ComponentRegistry.h"

// Adds the unlocking components that scene files may name.
void RegisterUnlockComponents(Platform::ComponentRegistry& registry);
