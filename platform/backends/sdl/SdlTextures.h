#pragma once
// Sprite textures, each image read once and shared. SVG art is rasterised at the pixel size it
// is drawn at (on worker threads, through the disk cache), so that a frame blits pictures
// without scaling them; a size no longer drawn is let go after a while.

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backends/sdl/SdlRasterPool.h"
#include "platform/graphics/drawing/PictureCachePolicy.h"

namespace Platform {

struct StartedRaster;

class TextureCache : public PictureSource {
public:
    // `cacheDir`: the disk cache of rasterised pictures; empty for none.
    TextureCache(SDL_Renderer* renderer, std::string contentDir, std::string cacheDir = "", unsigned threads = 0);
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The image's own size; false for a file that cannot be read, which logs one error naming
    // it and gives empty views from then on.
    bool Size(const std::string& path, int& width, int& height) override;
    // The texture size that draws the image `scale` times its own size: the largest the
    // renderer can hold at most, or with `part`, the largest whole a part is cut from. A plain
    // picture file has only its own size.
    void RasterSize(const std::string& path, float scale, int& width, int& height, bool part = false) override;
    int MaxTextureSize() const override { return maxTextureSize_; }
    // Starts rasterising the image at width x height texture pixels unless it is there or on
    // its way. Allocates nothing once the size is there.
    // With `crop`, only that part of it (pictures far larger than the screen). While the size
    // asked for changes from frame to frame, one there that holds all of it is scaled instead;
    // `InPassing`, one there that holds `seen` always is.
    void Request(const std::string& path, int width, int height, RasterCrop crop = {}, Ask ask = Ask::Soon,
                 RasterCrop seen = {}) override;
    // The size a camera glide ends at, asked in each frame of it: made ahead, once something
    // of the picture is there to stand in meanwhile, and kept while asked for.
    void Prefetch(const std::string& path, int width, int height, RasterCrop crop = {}) override;
    // The texture at that size, or a stand-in as `ask` allows; with nothing to stand in, it
    // waits for the asked size. A stand-in for a crop holds at least `seen`, the part of the
    // crop on screen (all of the crop when none is given).
    PictureView Get(const std::string& path, int width, int height, Ask ask, RasterCrop crop = {}, RasterCrop seen = {}) override;
    // Lets go of sizes not drawn for a while.
    void EndFrame();
    // Frees every texture of `path` and what was kept to make them; drawing it again loads it
    // anew. For pictures whose resource was unloaded.
    void Release(const std::string& path);
    size_t ResidentCount() const { return entries_.size(); }
    // A picture whose size moved until a moment ago is scaled until the size holds a while:
    // frames must keep coming (drawing nothing new) until it is made at that size.
    bool Settling() const { return settlingIn_ + 1 >= frame_; }

    size_t RasterCount() const { return rasterCount_; } // textures made, from the cache or not
    // The pixels of every texture held, in bytes.
    size_t HeldBytes() const { return heldBytes_; }
    RasterPool& Pool() { return pool_; }
    // Each raster started from now on is added to `into` (none: nullptr).
    void RecordStarts(std::vector<StartedRaster>* into) { started_ = into; }

private:
    using Raster = CachedRaster; // its picture is an SDL_Texture
    // What is chosen from (rasters, what was asked, the glide's end, the raster on its way)
    // is the cache policy's; `making` says whether `job` is set.
    struct Entry : CachedPicture {
        bool failed = false;
        bool svg = false;
        std::shared_ptr<const std::string> bytes; // SVG source
        uint64_t hash = 0;
        int width = 0, height = 0;
        std::shared_ptr<RasterJob> job; // at most one on its way
        bool croppable = false; // its root can be rewritten to draw a part of it
    };
    Entry* Find(const std::string& path);
    // Request's and Get's work.
    void Want(const std::string& path, Entry& entry, int width, int height, RasterCrop crop, Ask ask, RasterCrop seen = {});
    void Load(const std::string& path, Entry& entry);
    void Fail(const std::string& path, Entry& entry, const std::string& why);
    void Start(const std::string& path, Entry& entry, int width, int height, RasterCrop crop);
    // Takes in every job done since the last time.
    void FinishDone();
    // Takes a finished job's picture in; false when it failed.
    bool Finish(const std::string& path, Entry& entry);
    // `opaque`: every pixel covered, kept without alpha where the renderer can.
    SDL_Texture* MakeTexture(SDL_Surface* surface, bool opaque);
    // A raster made goes in the picture's list; each leaves it through Destroy.
    void Keep(Entry& entry, const Raster& r);
    // Destroyed now, or once the frame is out if this frame drew it.
    void Destroy(const Raster& r);
    // Pictures that left the screen go, the longest gone first, while more than
    // UnseenRasterScreens screens of pixels are held: a close-up's layers are made while the
    // view's last ones are still there.
    void LetGoOfUnseen();
    static size_t RasterBytes(const Raster& r) { return size_t(r.crop.w > 0 ? r.crop.w : r.width) * size_t(r.crop.w > 0 ? r.crop.h : r.height) * 4; }
    static constexpr size_t UnseenRasterScreens = 4;

    SDL_Renderer* renderer_;
    std::string contentDir_;
    RasterPool pool_;
    int maxTextureSize_ = 4096;
    bool opaqueFormat_ = false; // the renderer takes textures without alpha
    size_t rasterCount_ = 0;
    size_t heldBytes_ = 0; // the pixels of every raster in the lists
    uint64_t frame_ = 1;
    uint64_t settlingIn_ = 0; // the last frame a moving size was scaled while it held
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::shared_ptr<RasterJob>> done_; // kept, so that taking jobs in allocates nothing
    std::vector<SDL_Texture*> retired_; // let go of after this frame had drawn them
    struct Unseen {
        Entry* entry;
        uint64_t lastUsed;
        PictureHandle picture;
    };
    std::vector<Unseen> unseen_; // kept, so that letting go allocates nothing once it has grown
    std::vector<StartedRaster>* started_ = nullptr;
    bool frameOut_ = false;             // presented: what it drew may go at once
};

} // namespace Platform
