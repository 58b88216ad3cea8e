#pragma once
// The game's pictures as the browser rasterises them: each SVG at the size it is drawn (only
// the part on screen of a very large one), made asynchronously on the page's main thread, the
// pictures on screen before those made ahead, a near size standing in meanwhile. Rasters made
// once are kept by the page across visits, keyed by a hash of the SVG and the size.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics/drawing/PictureSource.h"

namespace Platform {

class WebPictures : public PictureSource {
public:
    // `contentDir`: where picture paths are read from. `onDone`: a raster arrived.
    WebPictures(std::string contentDir, std::function<void()> onDone);
    ~WebPictures() override;
    WebPictures(const WebPictures&) = delete;
    WebPictures& operator=(const WebPictures&) = delete;

    bool Size(const std::string& path, int& width, int& height) override;
    void RasterSize(const std::string& path, float scale, int& width, int& height, bool part = false) override;
    int MaxTextureSize() const override { return MaxSide; }
    void Request(const std::string& path, int width, int height, RasterCrop crop = {}, Ask ask = Ask::Soon,
                 RasterCrop seen = {}) override;
    void Prefetch(const std::string& path, int width, int height, RasterCrop crop = {}) override;
    PictureView Get(const std::string& path, int width, int height, Ask ask, RasterCrop crop = {}, RasterCrop seen = {}) override;

    // Lets go of every raster of a picture whose resource was unloaded.
    void Release(const std::string& path);
    // After drawing: rasters not drawn for a while are let go.
    void EndFrame();
    // Rasters asked for and not yet there, and whether a frame drew a stand-in or nothing
    // where a picture was asked for: the frame was not yet the full one.
    size_t Waiting() const { return waiting_; }
    bool LastFrameWasFull() const { return full_; }
    // The same for the frame being drawn, as far as it has asked.
    bool ThisFrameIsFull() const { return fullThisFrame_ && waiting_ == 0; }
    // Whether the frame being drawn has every picture it asked for, at its size or a stand-in
    // (while sizes change from frame to frame, a full frame waits for them to hold).
    bool ThisFrameIsComplete() const { return !missingThisFrame_; }
    size_t MadeCount() const { return made_; }
    // From the page: the raster for `ticket` is `handle` (0: the browser could not make it).
    void Arrived(uint32_t ticket, uint32_t handle);

    static constexpr int MaxSide = 4096;
    // Parts of larger pictures are cut from a whole raster this large at most.
    static constexpr int LargestPartSide = 16384;

private:
    struct Raster {
        uint32_t handle = 0;
        int width = 0, height = 0; // the whole raster the part is of
        RasterCrop crop;
        uint64_t lastUsed = 0;
    };
    struct Pending {
        uint32_t ticket;
        int width, height;
        RasterCrop crop;
    };
    struct Asked {
        int width, height;
        RasterCrop crop;
        uint64_t since, last; // frames
    };
    struct Entry {
        bool read = false, failed = false, svg = false;
        int width = 0, height = 0;
        std::string bytes; // the SVG as drawn (colour swaps made), read once
        std::string hash;
        std::vector<Raster> rasters;
        std::vector<Pending> pending;
        std::vector<Asked> asked;
    };
    Entry* Find(const std::string& path);
    Raster* Exact(Entry& e, int width, int height, RasterCrop crop);
    static bool Covers(const Raster& r, int width, int height, RasterCrop crop);
    void Start(const std::string& path, Entry& e, int width, int height, RasterCrop crop, bool urgent);

    std::string contentDir_;
    std::function<void()> onDone_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<uint32_t, std::string> tickets_; // ticket -> path
    uint32_t nextTicket_ = 1;
    uint64_t frame_ = 1;
    size_t waiting_ = 0, made_ = 0;
    bool full_ = true, fullThisFrame_ = true, missingThisFrame_ = false;
};

} // namespace Platform
