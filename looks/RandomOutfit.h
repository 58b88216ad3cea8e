#pragma once
// The dice: a random look from the catalogue.
//
// A whole outfit first: each of the catalogue's outfit needs (a top, a bottom, shoes) gets a
// new item, and one item may meet several (a dress is a top and a bottom); underwear and
// swimwear, which take a slot that can't be empty, never stand in for clothes. Then at most
// one new item per other group; never an item the player has not unlocked; no two chosen
// items share a slot, so putting them on in any order keeps them all; the slots that can't
// be empty are filled, by the current item when it fits; the groups marked to be left alone
// keep whatever is worn from them. Colours are random too.
//
// One group may hold several slots that can't be empty (the eyes, irises and brows): one new
// item cannot fill them all, so the current items there stay beside it. Only when no current
// item fits such a slot does the dice pick one more, from another group where it can.

#include "looks/Catalogue.h"
#include "looks/Look.h"
#include "platform/runtime/Random.h"

namespace Tovi::Looks {

Look RandomOutfit(const Catalogue& catalogue, const Look& current, Platform::Random& random);

} // namespace Tovi::Looks
