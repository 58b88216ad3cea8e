#pragma once
#include <string>

namespace Bench {

// A catalogue of `items` templates, each with three sprite renderers and a collider, in
// `groups` groups spread over `lists` lists, with a dress-up controller and a doll.
std::string CatalogueScene(int items, int groups, int lists);

// Every heap allocation through operator new in this process so far: the game's own code
// allocates that way, SDL and the C libraries through malloc.
long Allocations();

// The shipped scene with a catalogue `times` as large (1, 10 or 100), as JSON.
std::string ShippedScene(int times = 1);
// The shipped scene with `times` as many groups (1, 10 or 100) of the same items, as JSON.
std::string ShippedSceneWithGroups(int times);

// Resident memory of this process in kilobytes.
long ResidentKilobytes();

} // namespace Bench
