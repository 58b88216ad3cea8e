#pragma once
#include "platform/runtime/ComponentRegistry.h"

namespace Platform {
// The UI: canvases, rectangles, images, texts, buttons, scroll views, layouts, the event
// system and animators.
void RegisterUi(ComponentRegistry& registry);
} // namespace Platform
