#pragma once
#include "platform/runtime/ComponentRegistry.h"

// Adds the resource components that scene files may name.
void RegisterResourcesComponents(Platform::ComponentRegistry& registry);
