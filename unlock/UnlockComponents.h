#pragma once
#include "platform/runtime/ComponentRegistry.h"

// Adds the unlocking components that scene files may name.
void RegisterUnlockComponents(Platform::ComponentRegistry& registry);
// A new run of the app: the single instances are looked up afresh.
void ResetUnlockingForNewRun();
