#pragma once
// Draws what the advertising stand-ins show over the game: the full-screen card of a shown
// advertisement (network, kind, countdown, close button) and the banners at the bottom.

#include "platform/backends/sdl/SdlDrawList.h"
#include "platform/backends/sdl/SdlText.h"

namespace Platform {

class SimAdScreen;
class World;

void AddAdOverlay(const SimAdScreen& screen, const World& world, TextCache& texts, DrawList& list);

} // namespace Platform
