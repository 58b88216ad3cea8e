#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/runtime/ComponentRegistry.h"

namespace Platform {
class World;
}

// Adds the advertising components that scene files may name.
void RegisterAdsComponents(Platform::ComponentRegistry& registry);
// The advertising state for the state dump: the primary start-up, each controller and the
// trace.
nlohmann::json DumpAdvertisingState(const Platform::World& world);
