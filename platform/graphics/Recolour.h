#pragma once
// Colour variants of SVG art, made when the art is drawn: a texture path may carry a list of
// colour swaps after "#recolour=", and the backend draws that SVG with every fill and stroke
// of a listed colour replaced.
//
//   sprites/tee_red.svg#recolour=ef5350:4fc3f7,a33836:2f7599

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct ColourSwap {
    uint32_t from = 0, to = 0; // 0xRRGGBB
    friend bool operator==(ColourSwap, ColourSwap) = default;
};

std::string RecolouredTexturePath(const std::string& texture, const std::vector<ColourSwap>& swaps);
// Splits a path made by RecolouredTexturePath. A path without swaps gives itself and none;
// a swap list that does not parse gives the plain texture and none, so the art still draws.
std::string SplitRecolouredTexturePath(const std::string& path, std::vector<ColourSwap>& swaps);
// The SVG text with fill="#rrggbb" and stroke="#rrggbb" (any case, also in style
// declarations) of each swap's colour replaced.
std::string RecolourSvg(std::string_view svg, const std::vector<ColourSwap>& swaps);

} // namespace Platform
