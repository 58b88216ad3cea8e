#pragma once
// Looks at the game's SVG art the way the game draws it (SDL_image's rasteriser): coverage
// masks, a check that a path does not cross itself, and tap outlines for the scene generator.

#include <map>
#include <string>
#include <vector>

namespace Art {

struct Mask {
    int width = 0, height = 0;
    std::vector<unsigned char> alpha; // row by row from the top
    bool Covered(int x, int y, int threshold = 64) const { return alpha[size_t(y) * size_t(width) + size_t(x)] >= threshold; }
};

// The picture's colours, 0xRRGGBBAA row by row from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned> rgba;
};

// The SVG drawn in colour as the game draws it, at its own size or fitted to `maxSide`.
Picture RasteriseColour(const std::string& svgText, std::string& error, int maxSide = 0);

// How many opaque pixels of the drawn picture show each colour that the SVG names (fill,
// stroke, stop-color), by 0xRRGGBB. Pixels where shapes blend at their edges count for none.
std::map<unsigned, int> ColourAreas(const std::string& svgText, std::string& error, int maxSide = 0);

enum class FillRule { AsWritten, NonZero, EvenOdd };

// The SVG text drawn at its own size, or made smaller to fit `maxSide` pixels when that is
// set; an empty mask and `error` when SDL_image cannot read it.
Mask Rasterise(const std::string& svgText, FillRule rule, std::string& error, int maxSide = 0);

// Pixels covered under one fill rule and not the other (0 for art that names its rule): a path that crosses itself or runs
// over itself shows up here, since both rules agree on every simple shape.
int FillRuleDifference(const std::string& svgText, std::string& error);

struct Point {
    float x, y;
};
using Polygon = std::vector<Point>;

// The filled paths (fill not "none") of the SVG whose outline crosses or touches itself, as
// the start of their "d" text. Curves are followed closely enough for drawn art.
std::vector<std::string> SelfCrossingPaths(const std::string& svgText);

// Outer outlines of the covered parts, in texture pixels from the top left, grown by `grow`
// pixels and simplified to within about `tolerance` pixels. Specks smaller than `minArea`
// square pixels are left out.
std::vector<Polygon> Outlines(const Mask& mask, int cell = 4, int grow = 1, float tolerance = 5, float minArea = 120);

// Draws the SVG into a PNG file, at its own size or fitted to `maxSide` pixels.
bool SavePng(const std::string& svgText, const std::string& path, std::string& error, int maxSide = 0);

} // namespace Art
