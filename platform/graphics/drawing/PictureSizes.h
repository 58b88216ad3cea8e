#pragma once
// At what raster size a picture is drawn, the same for every backend: a scalable picture (SVG)
// at the size it is drawn, held to the largest the backend can keep; a plain picture file at
// its own size.

namespace Platform {

// The raster that draws a width x height picture `scale` times its own size, its longer side
// at most `largestSide`; a hair under a whole pixel is that pixel. A picture that does not
// scale, or a scale that is not positive, gives the picture's own size.
void PictureRasterSize(int width, int height, bool scalable, float scale, int largestSide, int& rasterWidth, int& rasterHeight);

} // namespace Platform
