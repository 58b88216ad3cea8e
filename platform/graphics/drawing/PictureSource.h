#pragma once
// What the scene walk asks of a backend's pictures and texts. The backend answers with its own
// handles; where and at what size each picture is drawn is decided here, once for every backend.

#include <string>

#include "platform/graphics/TextLayout.h"
#include "platform/graphics/drawing/DrawList.h"

namespace Platform {

// A part of a raster, top left origin; w 0 is the whole of it.
struct RasterCrop {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const RasterCrop&) const = default;
};

struct PictureView {
    PictureHandle picture = 0; // none when the image is missing or broken
    int textureWidth = 0, textureHeight = 0;
    int width = 0, height = 0; // the image's own size, which sprite rectangles are in
    bool opaque = false;       // every pixel of the picture fully covered
    bool opaqueInside = false; // every pixel but those of its last column and row
    bool exact = false;        // the size asked for, rather than another one standing in
    // A cropped picture holds only this part (top left origin) of the whole raster's
    // rasterWidth x rasterHeight pixels; uncropped, the part is the whole picture.
    int cropX = 0, cropY = 0, rasterWidth = 0, rasterHeight = 0;
};

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The image's own size; false for a file that cannot be read.
    virtual bool Size(const std::string& path, int& width, int& height) = 0;
    // The raster size that draws the image `scale` times its own size: the largest the
    // backend can hold at most, or with `part`, the largest whole a part is cut from. A plain
    // picture file has only its own size.
    virtual void RasterSize(const std::string& path, float scale, int& width, int& height, bool part = false) = 0;
    virtual int MaxTextureSize() const = 0;
    // How a size is asked for. `Exactly`: it is waited for (screenshots). `Soon`: a size there
    // stands in while it is made, and while it changes from frame to frame. `InPassing`: the
    // camera glides towards a destination made ahead; a size there stands in, and this one is
    // made only when none holds what is seen.
    enum class Ask { Exactly, Soon, InPassing };
    // Starts making the image at width x height raster pixels unless it is there or on its way;
    // with `crop`, only that part of it. `seen`: the part of the crop on screen.
    virtual void Request(const std::string& path, int width, int height, RasterCrop crop = {}, Ask ask = Ask::Soon,
                         RasterCrop seen = {}) = 0;
    // The size a camera glide ends at, asked in each frame of it: made ahead.
    virtual void Prefetch(const std::string& path, int width, int height, RasterCrop crop = {}) = 0;
    // The picture at that size, or a stand-in as `ask` allows.
    virtual PictureView Get(const std::string& path, int width, int height, Ask ask, RasterCrop crop = {}, RasterCrop seen = {}) = 0;
};

struct TextPicture {
    PictureHandle picture = 0; // none for an empty text or without the font
    int width = 0, height = 0;
    int pixelSize = 0; // the size best fit chose
};

class TextSource {
public:
    virtual ~TextSource() = default;
    // Laid out by LayOutText: wrapped at spaces to the box's width, shrunk to fit it.
    virtual TextPicture Get(const std::string& text, const TextFit& fit, Rgba8 colour, LineAlignment lines) = 0;
};

} // namespace Platform
