/*
 * Keeps the bytes of each picture and the rasters the page has made of it, and picks one for each
 * draw. Get looks for the exact size, else takes the nearest raster that covers what is seen, and
 * has Start ask the page for the missing one. The page answers with a ticket, which Arrived
 * matches to its pending request before storing the handle. Stored handles are owned here and
 * freed by EndFrame, Release or the destructor. EndFrame must follow each frame's drawing, since
 * the ages of rasters and the full and missing flags are counted by it.
 */
#include "platform/backends/web/WebPictures.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/backends/web/WebCalls.h"
#include "platform/graphics/Recolour.h"
#include "platform/graphics/drawing/PictureSizes.h"
#include "platform/resources/ImageSize.h"
#include "platform/runtime/Log.h"

// Called from the page's script only, so EMSCRIPTEN_KEEPALIVE stops the linker from dropping it.
extern "C" EMSCRIPTEN_KEEPALIVE void dressup_web_picture_done(Platform::WebPictures* owner, uint32_t ticket, uint32_t handle)
{
    owner->Arrived(ticket, handle);
}

namespace Platform {

namespace {

// Rasters not drawn for this many frames are let go; a picture seen again is made again (or
// read back from the page's cache).
constexpr uint64_t KeepFrames = 300;

// The result is part of the key under which the page keeps rasters, so a change here makes every
// kept raster miss.
std::string HashOf(const std::string& bytes)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

bool EndsWith(const std::string& s, const char* tail)
{
    std::string t = tail;
    return s.size() >= t.size() && std::equal(t.rbegin(), t.rend(), s.rbegin(), [](char a, char b) { return std::tolower(a) == b; });
}

} // namespace

WebPictures::WebPictures(std::string contentDir, std::function<void()> onDone)
    : contentDir_(std::move(contentDir)), onDone_(std::move(onDone))
{
}

WebPictures::~WebPictures()
{
    // Comes first, so that the page no longer answers to an object that is gone.
    dressup_web_picture_forget(this);
    for (auto& [path, e] : entries_)
        for (Raster& r : e.rasters) dressup_web_picture_free(r.handle);
}

// Reads the file on the first call and remembers a failure too, so a missing picture is logged
// once and not tried again. Entries are never erased and unordered_map does not move them, so the
// pointer stays good while other pictures are added.
WebPictures::Entry* WebPictures::Find(const std::string& path)
{
    Entry& e = entries_[path];
    if (!e.read) {
        e.read = true;
        std::vector<ColourSwap> swaps;
        std::string file = SplitRecolouredTexturePath(path, swaps);
        std::ifstream in(contentDir_ + "/" + file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        e.bytes = bytes.str();
        std::optional<ImageSize> size = in ? ReadImageSize(e.bytes) : std::nullopt;
        if (!size) {
            Log::Error("cannot read the picture " + contentDir_ + "/" + file);
            e.failed = true;
            e.bytes.clear();
        } else {
            e.svg = EndsWith(file, ".svg");
            // Swapped before hashing, so two recolourings of one file get different keys in the
            // page's cache.
            if (e.svg && !swaps.empty()) e.bytes = RecolourSvg(e.bytes, swaps);
            // Rounded to whole pixels and never 0, because sizes are divided by later: 24.6 gives
            // 25, 0.3 gives 1.
            e.width = std::max(1, int(size->width + 0.5f));
            e.height = std::max(1, int(size->height + 0.5f));
            e.hash = HashOf(e.bytes);
        }
    }
    return e.failed ? nullptr : &e;
}

bool WebPictures::Size(const std::string& path, int& width, int& height)
{
    Entry* e = Find(path);
    if (!e) return false;
    width = e->width;
    height = e->height;
    return true;
}

void WebPictures::RasterSize(const std::string& path, float scale, int& width, int& height, bool part)
{
    Entry* e = Find(path);
    if (!e) {
        width = height = 0;
        return;
    }
    // The larger limit holds only for an SVG drawn in part, where the texture is just the crop; a
    // whole raster has to fit into one texture.
    PictureRasterSize(e->width, e->height, e->svg, scale, part && e->svg ? LargestPartSide : MaxSide, width, height);
}

WebPictures::Raster* WebPictures::Exact(Entry& e, int width, int height, RasterCrop crop)
{
    for (Raster& r : e.rasters)
        if (r.width == width && r.height == height && r.crop == crop) return &r;
    return nullptr;
}

// Whether raster r shows all of the wanted part, though the two may be of different sizes. The
// wanted crop is scaled to r's pixels, with half a pixel allowed for rounding. For a raster 200
// wide holding x 0 to 100, a crop of x 100 to 150 at width 400 becomes 50 to 75 and is covered.
bool WebPictures::Covers(const Raster& r, int width, int height, RasterCrop crop)
{
    // A crop of width 0 stands for the whole picture: a whole raster covers everything, and a part
    // never covers the whole.
    if (r.crop.w == 0) return true;
    if (crop.w == 0) return false;
    const double fx = double(r.width) / width, fy = double(r.height) / height;
    return crop.x * fx >= r.crop.x - 0.5 && crop.y * fy >= r.crop.y - 0.5 && (crop.x + crop.w) * fx <= r.crop.x + r.crop.w + 0.5 &&
           (crop.y + crop.h) * fy <= r.crop.y + r.crop.h + 0.5;
}

void WebPictures::Start(const std::string& path, Entry& e, int width, int height, RasterCrop crop, bool urgent)
{
    for (const Pending& p : e.pending)
        if (p.width == width && p.height == height && p.crop == crop) return;
    // At most one size on its way besides the one on screen: a size that keeps changing is
    // not made at every step.
    if (e.pending.size() >= 2) return;
    uint32_t ticket = nextTicket_++;
    // The page gets the whole picture as an explicit rectangle, while Pending keeps the crop as
    // asked, so that Exact later finds the raster by the same values.
    RasterCrop part = crop.w > 0 ? crop : RasterCrop{0, 0, width, height};
    std::string key = e.hash + ":" + std::to_string(width) + "x" + std::to_string(height) + ":" + std::to_string(part.x) + "," +
                      std::to_string(part.y) + "," + std::to_string(part.w) + "," + std::to_string(part.h);
    // Recorded before the request goes out, since Arrived knows an answer only by its ticket.
    e.pending.push_back({ticket, width, height, crop});
    tickets_[ticket] = path;
    ++waiting_;
    dressup_web_picture_request(this, ticket, e.bytes.data(), uint32_t(e.bytes.size()), e.svg, width, height, part.x, part.y,
                                part.w, part.h, key.c_str(), urgent);
}

void WebPictures::Arrived(uint32_t ticket, uint32_t handle)
{
    auto t = tickets_.find(ticket);
    if (t == tickets_.end()) {
        // Nobody else will own this handle, so it is freed here rather than leaked.
        if (handle) dressup_web_picture_free(handle);
        return;
    }
    std::string path = std::move(t->second);
    tickets_.erase(t);
    if (waiting_ > 0) --waiting_;
    Entry& e = entries_[path];
    auto p = std::find_if(e.pending.begin(), e.pending.end(), [&](const Pending& p) { return p.ticket == ticket; });
    if (p == e.pending.end()) {
        if (handle) dressup_web_picture_free(handle);
        return;
    }
    // Copied, because the erase below invalidates p.
    Pending done = *p;
    e.pending.erase(p);
    if (!handle) {
        Log::Error("the browser cannot draw the picture " + path);
        // Marks the whole picture, not just this size: Find returns null from now on and no size
        // is asked for again.
        e.failed = true;
    } else {
        // Counted as used in the current frame, so that EndFrame does not drop it before it could
        // be drawn.
        e.rasters.push_back({handle, done.width, done.height, done.crop, frame_});
        ++made_;
    }
    if (onDone_) onDone_();
}

void WebPictures::Request(const std::string& path, int width, int height, RasterCrop crop, Ask ask, RasterCrop seen)
{
    (void)Get(path, width, height, ask, crop, seen);
}

// Makes a raster ahead of need, behind the urgent ones. One that is already there is marked as
// used, so repeated calls keep it from being let go.
void WebPictures::Prefetch(const std::string& path, int width, int height, RasterCrop crop)
{
    Entry* e = Find(path);
    if (!e || !e->svg || width <= 0 || height <= 0) return;
    if (Raster* r = Exact(*e, width, height, crop)) {
        r->lastUsed = frame_;
        return;
    }
    Start(path, *e, width, height, crop, false);
}

PictureView WebPictures::Get(const std::string& path, int width, int height, Ask ask, RasterCrop crop, RasterCrop seen)
{
    Entry* e = Find(path);
    if (!e) return {};
    // A bitmap has one raster, at its own size and uncropped, whatever size is asked for.
    if (!e->svg) {
        width = e->width;
        height = e->height;
        crop = seen = {};
    }
    if (width <= 0 || height <= 0) return {};
    // Since when this size has been asked for in every frame: one picture may be drawn at
    // several sizes at once (an item's icon and the item on the doll).
    auto asked = std::find_if(e->asked.begin(), e->asked.end(),
                              [&](const Asked& a) { return a.width == width && a.height == height && a.crop == crop; });
    if (asked == e->asked.end()) asked = e->asked.insert(e->asked.end(), Asked{width, height, crop, frame_, frame_});
    // A gap of a frame starts the count anew: asked in frames 10 and 11, since is 10; asked next
    // in 13, it becomes 13.
    if (asked->last + 1 < frame_) asked->since = frame_;
    asked->last = frame_;
    const uint64_t since = asked->since;
    Raster* chosen = Exact(*e, width, height, crop);
    if (!chosen) {
        RasterCrop need = seen.w > 0 ? seen : crop;
        long best = 0;
        for (Raster& r : e->rasters) {
            // Not blown up more than twice: an icon's raster is no stand-in for the picture on screen.
            if (2 * r.width < width || 2 * r.height < height || !Covers(r, width, height, need)) continue;
            long d = std::labs(long(r.width) - width) + std::labs(long(r.height) - height);
            if (!chosen || d < best) {
                chosen = &r;
                best = d;
            }
        }
        // A size that changes from frame to frame is scaled from the one there until it holds.
        const bool holds = since < frame_ || !chosen;
        if (holds || ask == Ask::Exactly) Start(path, *e, width, height, crop, ask != Ask::InPassing || !chosen);
        fullThisFrame_ = false;
    }
    if (!chosen) {
        missingThisFrame_ = true;
        return {};
    }
    chosen->lastUsed = frame_;
    // A cropped raster's texture holds just the part, so its size is the crop's, while rasterWidth
    // and rasterHeight tell the size of the whole it was cut from.
    const bool cropped = chosen->crop.w > 0;
    PictureView view;
    view.picture = chosen->handle;
    view.textureWidth = cropped ? chosen->crop.w : chosen->width;
    view.textureHeight = cropped ? chosen->crop.h : chosen->height;
    view.width = e->width;
    view.height = e->height;
    view.exact = chosen->width == width && chosen->height == height && chosen->crop == crop;
    view.cropX = chosen->crop.x;
    view.cropY = chosen->crop.y;
    view.rasterWidth = chosen->width;
    view.rasterHeight = chosen->height;
    return view;
}

// Only the finished rasters go. The bytes and size stay read, and a raster still being made is
// taken in by Arrived as usual.
void WebPictures::Release(const std::string& path)
{
    auto it = entries_.find(path);
    if (it == entries_.end()) return;
    for (Raster& r : it->second.rasters) dressup_web_picture_free(r.handle);
    it->second.rasters.clear();
}

void WebPictures::EndFrame()
{
    // Settled before the flags are reset for the next frame; requests still under way, prefetched
    // ones included, keep a frame from being full.
    full_ = fullThisFrame_ && waiting_ == 0;
    fullThisFrame_ = true;
    missingThisFrame_ = false;
    for (auto& [path, e] : entries_) {
        std::erase_if(e.asked, [&](const Asked& a) { return a.last + 1 < frame_; });
        // A part of a picture is kept only while it is drawn: the camera moved on.
        std::erase_if(e.rasters, [&](const Raster& r) {
            // A part last drawn in frame 10 is let go at the end of frame 13, a whole raster at
            // the end of frame 311.
            bool old = r.lastUsed + (r.crop.w > 0 ? 2 : KeepFrames) < frame_;
            if (old) dressup_web_picture_free(r.handle);
            return old;
        });
    }
    // Comes last, as the ages above are measured against the frame that has just ended.
    ++frame_;
}

} // namespace Platform
