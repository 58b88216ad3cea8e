#pragma once
#include "platform/runtime/ComponentRegistry.h"

// Adds the screenshot components that scene files may name.
void RegisterScreenshotComponents(Platform::ComponentRegistry& registry);
