#pragma once
#include <string>

namespace Bench {

// A catalogue of `items` templates, each with three sprite renderers and a collider, in
// `groups` groups spread over `lists` lists, with a dress-up controller and a doll.
std::string CatalogueScene(int items, int groups, int lists);

// Resident memory of this process in kilobytes.
long ResidentKilobytes();

} // namespace Bench
