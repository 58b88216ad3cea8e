#include "platform/graphics/drawing/PictureCachePolicy.h"

#include <algorithm>
#include <cstdlib>

namespace Platform {
namespace {

// A stand-in's distance from the size asked for: larger ones first, they only lose detail.
long Distance(int w, int h, int wantW, int wantH)
{
    long d = std::labs(long(w) - wantW) + std::labs(long(h) - wantH);
    return w >= wantW && h >= wantH ? d : d + (1L << 30);
}

} // namespace

bool RasterCovers(const CachedRaster& r, int width, int height, RasterCrop crop)
{
    if (r.crop.w == 0) return true;
    if (crop.w == 0) return false;
    const double fx = double(r.width) / width, fy = double(r.height) / height;
    return crop.x * fx >= r.crop.x - 0.5 && crop.y * fy >= r.crop.y - 0.5 && (crop.x + crop.w) * fx <= r.crop.x + r.crop.w + 0.5 &&
           (crop.y + crop.h) * fy <= r.crop.y + r.crop.h + 0.5;
}

bool RasterCanStandIn(const CachedRaster& r, int width, int height, RasterCrop crop)
{
    return 2 * r.width >= width && 2 * r.height >= height && RasterCovers(r, width, height, crop);
}

bool AnyRasterCanStandIn(const std::vector<CachedRaster>& rasters, int width, int height, RasterCrop crop)
{
    return std::any_of(rasters.begin(), rasters.end(), [&](const CachedRaster& r) { return RasterCanStandIn(r, width, height, crop); });
}

CachedRaster* ExactRaster(std::vector<CachedRaster>& rasters, int width, int height, RasterCrop crop)
{
    for (CachedRaster& r : rasters)
        if (r.crop == crop && ((r.askedWidth == width && r.askedHeight == height) || (r.width == width && r.height == height)))
            return &r;
    return nullptr;
}

CachedRaster* StandInRaster(std::vector<CachedRaster>& rasters, int width, int height, RasterCrop holds, bool inPassing, uint64_t frame)
{
    CachedRaster* best = nullptr;
    long distance = 0;
    for (CachedRaster& r : rasters) {
        if (!RasterCanStandIn(r, width, height, holds)) continue;
        if (inPassing && r.aheadFrame == frame) return &r;
        long d = Distance(r.width, r.height, width, height);
        if (!best || d < distance) {
            best = &r;
            distance = d;
        }
    }
    return best;
}

} // namespace Platform
