/*
 * Works out the pixel size a picture is rasterised at.
 */
#include "platform/graphics/drawing/PictureSizes.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void PictureRasterSize(int width, int height, bool scalable, float scale, int largestSide, int& rasterWidth, int& rasterHeight)
{
    if (!scalable || !(scale > 0)) {
        rasterWidth = width;
        rasterHeight = height;
        return;
    }
    // Both sides share the capped scale, which keeps the shape: 400 x 100 at scale 10 with
    // largestSide 2000 is held to scale 5, giving 2000 x 500.
    float largest = float(largestSide) / float(std::max(width, height));
    scale = std::min(scale, largest);
    // Float noise must not ask for one more pixel.
    rasterWidth = std::max(1, int(std::ceil(float(width) * scale - 0.01f)));
    rasterHeight = std::max(1, int(std::ceil(float(height) * scale - 0.01f)));
}

} // namespace Platform
