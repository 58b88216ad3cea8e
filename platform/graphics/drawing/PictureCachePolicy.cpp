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

bool RasterCanStandIn(const CachedRaster& r, int width, int height, RasterCrop crop, int blowUp)
{
    return long(blowUp) * r.width >= width && long(blowUp) * r.height >= height && RasterCovers(r, width, height, crop);
}

bool AnyRasterCanStandIn(const std::vector<CachedRaster>& rasters, int width, int height, RasterCrop crop, int blowUp)
{
    return std::any_of(rasters.begin(), rasters.end(), [&](const CachedRaster& r) { return RasterCanStandIn(r, width, height, crop, blowUp); });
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
        if (!RasterCanStandIn(r, width, height, holds, inPassing ? InPassingBlowUp : 2)) continue;
        if (inPassing && r.aheadFrame == frame) return &r;
        long d = Distance(r.width, r.height, width, height);
        if (!best || d < distance) {
            best = &r;
            distance = d;
        }
    }
    return best;
}

RasterToMake ChooseRasterToMake(CachedPicture& p, int width, int height, RasterCrop crop, PictureSource::Ask ask, RasterCrop seen,
                                uint64_t frame)
{
    using Ask = PictureSource::Ask;
    if (p.askedWidth != width || p.askedHeight != height || !(p.askedCrop == crop)) {
        p.askedWidth = width;
        p.askedHeight = height;
        p.askedCrop = crop;
        if (p.askedSince != frame) p.askedBefore = p.askedSince; // 0 before the first
        p.askedSince = frame;
    }
    // A size that changes from frame to frame (the camera glides, a button grows): the one
    // there is scaled until the size holds, rather than every step rasterised with the last one
    // kept meanwhile, two of every picture. A size that keeps moving (a twinkling star) holds
    // for a frame or two where it turns: it must hold a while before it is worth making.
    const bool moving = p.askedSince == frame || (p.askedBefore > 0 && p.askedSince - p.askedBefore <= MovingSizeGapFrames &&
                                                   frame - p.askedSince < MovingSizeHoldFrames);
    const RasterCrop shown = seen.w > 0 ? seen : crop;
    const bool standIn = (ask == Ask::Soon && moving && AnyRasterCanStandIn(p.rasters, width, height, shown)) ||
                         (ask == Ask::InPassing && AnyRasterCanStandIn(p.rasters, width, height, shown, InPassingBlowUp));
    if (standIn) {
        p.wantedWidth = p.wantedHeight = 0;
        RasterToMake none;
        none.settling = ask == Ask::Soon;
        return none;
    }
    // Gliding with nothing there to stand in: the size where the glide ends, when it can, is
    // made (or waited for) rather than one on the way.
    if (ask == Ask::InPassing && p.aheadSaid + 1 >= frame && p.aheadWidth > 0) {
        const CachedRaster ahead{0, p.aheadWidth, p.aheadHeight, p.aheadWidth, p.aheadHeight, p.aheadCrop};
        if (RasterCanStandIn(ahead, width, height, shown, InPassingBlowUp)) {
            p.wantedWidth = p.wantedHeight = 0;
            if (p.making && p.jobAhead) return {};
            if (!p.making && !ExactRaster(p.rasters, ahead.width, ahead.height, ahead.crop))
                return {true, ahead.width, ahead.height, ahead.crop, true};
        }
    }
    if (!p.making) return {true, width, height, crop, false};
    if (p.jobWidth != width || p.jobHeight != height || !(p.jobCrop == crop)) {
        p.wantedWidth = width;
        p.wantedHeight = height;
        p.wantedCrop = crop;
    }
    return {};
}

RasterToMake ChooseAheadToMake(CachedPicture& p, int width, int height, RasterCrop crop, uint64_t frame)
{
    p.aheadWidth = width;
    p.aheadHeight = height;
    p.aheadCrop = crop;
    p.aheadSaid = frame;
    // A part at that size holding all of the one asked for does as well.
    auto holds = [&](int w, int h, RasterCrop c) {
        return w == width && h == height &&
               (c == crop || (c.w > 0 && crop.w > 0 && RasterCovers(CachedRaster{0, w, h, w, h, c}, width, height, crop)));
    };
    for (CachedRaster& r : p.rasters)
        if (holds(r.width, r.height, r.crop) || (r.askedWidth == width && r.askedHeight == height && r.crop == crop)) {
            r.lastUsed = r.aheadFrame = frame;
            return {};
        }
    if (p.making && holds(p.jobWidth, p.jobHeight, p.jobCrop)) return {};
    // What is drawn now comes first: with nothing of it drawn yet, or one on its way, in a
    // later frame.
    if (p.making || std::none_of(p.rasters.begin(), p.rasters.end(), [](const CachedRaster& r) { return r.Used(); })) return {};
    return {true, width, height, crop, true};
}

} // namespace Platform
