#pragma once
// The dice: a random look from the catalogue.
//
// At most one item per group; never an item the player has not unlocked; no two chosen
// items share a slot, so putting them on in any order keeps them all; the slots that can't
// be empty are filled (by the current item when it fits, else by a random one); the groups
// marked to be left alone keep whatever is worn from them. Colours are random too.

#include "looks/Catalogue.h"
#include "looks/Look.h"
#include "platform/runtime/Random.h"

namespace Tovi::Looks {

Look RandomOutfit(const Catalogue& catalogue, const Look& current, Platform::Random& random);

} // namespace Tovi::Looks
