#pragma once
#include "platform/runtime/ComponentRegistry.h"

namespace Tovi::Audio {
// Adds the audio components that scene files may name, with the platform's audio source and
// listener that they stand on.
void RegisterAudioComponents(Platform::ComponentRegistry& registry);
} // namespace Tovi::Audio
