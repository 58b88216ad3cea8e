#pragma once
// What a picture cache keeps of a picture and which of its rasters it draws, the same for every
// backend: a backend makes and frees the pictures (textures, images), the choices are made here.
// A raster is one size of a picture, or a part of one far larger than the screen; a size still
// on its way is stood in for by one there that holds what is seen, and sizes no longer drawn go.

#include <cstdint>
#include <vector>

#include "platform/graphics/drawing/PictureSource.h"

namespace Platform {

struct CachedRaster {
    PictureHandle picture = 0;
    int askedWidth = 0, askedHeight = 0;
    int width = 0, height = 0; // the whole raster's, cropped or not
    RasterCrop crop;
    bool opaque = false, opaqueInside = false;
    uint64_t lastUsed = 0;
    uint64_t aheadFrame = 0; // the last frame a glide was said to end at this size
    uint64_t drawnFrame = 0; // the last frame that drew it
    // Drawn, or held for a glide: one made and never used stands in for nothing.
    bool Used() const { return drawnFrame > 0 || aheadFrame > 0; }
};

// What a cache knows of one picture besides its pixels: its rasters, what was asked of it, what
// a glide is said to end at, and the one raster on its way, if any.
struct CachedPicture {
    std::vector<CachedRaster> rasters;
    bool making = false; // a raster is on its way
    int jobWidth = 0, jobHeight = 0;
    RasterCrop jobCrop;
    bool jobAhead = false;                 // the one on its way is where a glide ends
    int wantedWidth = 0, wantedHeight = 0; // asked for while one was on its way
    RasterCrop wantedCrop;
    // The size a glide ends at, as last said, and the frame it was said in.
    int aheadWidth = 0, aheadHeight = 0;
    RasterCrop aheadCrop;
    uint64_t aheadSaid = 0;
    // The last size and part asked for, the frame it was first asked in, and the frame the
    // size before it was.
    int askedWidth = 0, askedHeight = 0;
    RasterCrop askedCrop;
    uint64_t askedSince = 0, askedBefore = 0;
};

// A raster to start making: `ahead` when it is where a glide ends.
struct RasterToMake {
    bool make = false;
    int width = 0, height = 0;
    RasterCrop crop;
    bool ahead = false;
    // A size that moved is scaled until it holds: frames must keep coming (drawing nothing
    // new) until it is made.
    bool settling = false;
};

// For a size asked for and not there (see PictureSource::Ask): whether to start making it, or
// the size a glide ends at instead, or nothing while a stand-in will do. With one on its way,
// a different size is remembered as wanted next.
RasterToMake ChooseRasterToMake(CachedPicture& picture, int width, int height, RasterCrop crop, PictureSource::Ask ask, RasterCrop seen,
                                uint64_t frame);
// For the size a glide ends at, said in this frame: whether to start making it now. One there
// that holds it is kept for the glide; what is drawn now comes first.
RasterToMake ChooseAheadToMake(CachedPicture& picture, int width, int height, RasterCrop crop, uint64_t frame);

// Sizes not drawn for this many frames are let go.
inline constexpr uint64_t KeepRasterFrames = 60;
// A size asked within this many frames of the one before moves; a moving size is made once it
// has held this many.
inline constexpr uint64_t MovingSizeGapFrames = 15, MovingSizeHoldFrames = 15;
// The disk cache's size: the pictures of several window sizes and every background.
inline constexpr uint64_t RasterCacheLimitBytes = 256ull << 20;

// Whether `r` holds at least `crop` of the raster width x height, scaled to its own size.
bool RasterCovers(const CachedRaster& r, int width, int height, RasterCrop crop);
// Whether `r` may stand in for that size and part: it holds it, blown up at most twice (an
// icon's raster is no stand-in for the picture on screen), or `blowUp` times.
bool RasterCanStandIn(const CachedRaster& r, int width, int height, RasterCrop crop, int blowUp = 2);
// While the camera glides, a picture may be blown up this much: in motion, rather than a size
// made for one moment of the way beside the sizes at both ends.
inline constexpr int InPassingBlowUp = 3;
bool AnyRasterCanStandIn(const std::vector<CachedRaster>& rasters, int width, int height, RasterCrop crop, int blowUp = 2);
// The raster made for that size and part (asked for or made at it); none when there is none.
CachedRaster* ExactRaster(std::vector<CachedRaster>& rasters, int width, int height, RasterCrop crop);
// The raster that stands in best for width x height, holding `holds`: the closest, larger ones
// first (they only lose detail); gliding (`inPassing`), the size the glide ends at once it is
// there, so that the one it started from can go.
CachedRaster* StandInRaster(std::vector<CachedRaster>& rasters, int width, int height, RasterCrop holds, bool inPassing, uint64_t frame);

// When rasters go. Each takes the frame now.
// Once another raster was drawn: a stand-in soon after the size it stood in for has come.
inline bool RasterOutlivedAfterDraw(const CachedRaster& r, PictureHandle drawn, uint64_t frame)
{
    return r.picture != drawn && r.lastUsed + 2 < frame;
}
// When a new part of a picture far larger than the screen comes: an older part not used since
// the last frame, or never used, or all older parts when the new one holds what a glide shows.
inline bool PartOutlivedByNewPart(const CachedRaster& r, bool supersedes, uint64_t frame)
{
    return r.crop.w > 0 && (supersedes || r.lastUsed + 1 < frame || !r.Used());
}
// At the end of a frame that drew another size of the picture: every size it did not draw.
inline bool RasterOutlivedAtFrameEnd(const CachedRaster& r, uint64_t frame) { return r.lastUsed < frame; }
// Every KeepRasterFrames: a scalable picture's sizes not drawn for that long.
inline bool RasterOutlivedByAge(const CachedRaster& r, bool scalable, uint64_t frame)
{
    return scalable && r.lastUsed + KeepRasterFrames < frame;
}

} // namespace Platform
