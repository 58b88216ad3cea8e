#pragma once
// Rasterises SVG drawings on worker threads, at the pixel size asked for, through a disk cache
// of finished pictures. A picture in the cache is named by a hash of the drawing's bytes and its
// size; it is written whole (temporary file, then rename) and checked when read: a damaged or
// foreign entry is rasterised again and replaced, never shown. A large picture is drawn in bands
// by several workers at once: the first frame waits for its largest picture.

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/drawing/RasterEntry.h"

namespace Platform {

// 64-bit FNV-1a: content keys for the cache; stable across runs and machines.
uint64_t ContentHash(const void* data, size_t size, uint64_t seed = 0xcbf29ce484222325ull);


struct RasterJob {
    std::shared_ptr<const std::string> svg;
    uint64_t contentHash = 0;
    int width = 0, height = 0; // asked for; 0 x 0 is the drawing's own size
    // Waited for, with nothing to stand in: when large, drawn in bands by several workers, at
    // the cost of a second picture's worth of memory meanwhile.
    bool hurry = false;
    // Filled by the worker.
    SDL_Surface* surface = nullptr; // ARGB8888, owned by the job until taken
    SDL_Surface* pixelOwner = nullptr; // the rasteriser's own surface, when `surface` only shows its pixels
    bool opaque = false;            // every pixel fully covered
    bool opaqueInside = false;      // every pixel but those of the last column and row
    bool fromDisk = false;
    std::string error;
    std::atomic<bool> done{false};
    std::string owner; // the caller's name for what it is for

    ~RasterJob() { FreePixels(); }
    // Once the picture has been taken in: the job may be held a little longer than its pixels.
    void FreePixels()
    {
        if (surface) SDL_FreeSurface(surface);
        if (pixelOwner) SDL_FreeSurface(pixelOwner);
        surface = pixelOwner = nullptr;
    }
};

class RasterPool {
public:
    // `cacheDir` empty: no disk cache. `threads` 0: as many as the machine has, up to eight.
    RasterPool(std::string cacheDir, unsigned threads = 0);
    ~RasterPool();
    RasterPool(const RasterPool&) = delete;
    RasterPool& operator=(const RasterPool&) = delete;

    void Submit(std::shared_ptr<RasterJob> job);
    // Blocks until `job` is done.
    void Wait(const RasterJob& job);
    // Blocks until `job` or another one is done and not yet taken.
    void WaitForAny(const RasterJob& job);
    // The submitted jobs done since the last call, in the order they were done; `done` is
    // swapped with the pool's own list, so that a caller keeping it allocates nothing.
    void TakeDone(std::vector<std::shared_ptr<RasterJob>>& done);

    // Called on the worker, under the pool's lock, as each job is done: a frame loop asleep
    // wakes to draw the picture.
    void SetOnDone(std::function<void()> onDone)
    {
        std::lock_guard lock(mutex_);
        onDone_ = std::move(onDone);
    }
    // Blocks until every job submitted is done.
    void WaitUntilIdle();

    // Runs a job on the calling thread (what the workers do); idle workers help with its bands.
    void Run(RasterJob& job);
    const std::string& CacheDir() const { return cacheDir_; }
    std::string EntryPath(uint64_t contentHash, int width, int height) const;

    // Keeps the disk cache within `limitBytes`: when it holds more, the entries least recently
    // written or read go until it holds three quarters of that. Each camera glide can leave
    // sizes that are never asked for again.
    void TrimCache(uint64_t limitBytes) const;
    // The same on a thread of its own, once per pool; waited for when the pool goes.
    void TrimCacheSoon(uint64_t limitBytes);

    size_t RasterisedCount() const { return rasterised_.load(); }
    size_t DiskHitCount() const { return diskHits_.load(); }
    size_t BandedCount() const { return banded_.load(); } // of those rasterised

private:
    struct Bands;
    void Work();
    void StartWorker();
    // The job's picture drawn whole, or in bands when it is large and can be cut.
    void Draw(RasterJob& job);
    bool DrawInBands(RasterJob& job);
    void DrawBand(Bands& bands, size_t index);
    bool ReadEntry(RasterJob& job, const std::string& path) const;
    template <class Until>
    void WaitTakingNothing(std::unique_lock<std::mutex>& lock, const Until& until);
    void WriteEntry(const RasterJob& job, const std::string& path) const;

    std::string cacheDir_;
    unsigned threadCount_;
    std::vector<std::thread> threads_;
    std::thread trimmer_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_, bandDone_;
    std::deque<std::shared_ptr<RasterJob>> queue_;
    std::deque<std::shared_ptr<Bands>> bands_; // with bands not yet taken; before any queued job
    size_t busy_ = 0;                          // workers running a job
    size_t drawingBytes_ = 0;                  // the pixels of the jobs running or done and not taken
    size_t waitingTakingNothing_ = 0;          // callers in Wait or WaitUntilIdle
    std::vector<std::shared_ptr<RasterJob>> done_;
    bool stopping_ = false;
    std::function<void()> onDone_;
    SDL_PixelFormat* formats_[2] = {};
    mutable std::atomic<size_t> rasterised_{0}, diskHits_{0}, banded_{0};
};

} // namespace Platform
