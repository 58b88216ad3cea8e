#include "platform/backends/sdl/SdlRasterPool.h"

#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/graphics/drawing/RasterEntry.h"
#include "platform/resources/SvgRoot.h"
#include "platform/runtime/Log.h"

namespace Platform {
namespace {

// OpaqueAll and OpaqueInside, of ARGB pixels.
uint32_t Opacity(const SDL_Surface& s)
{
    bool edges = true;
    for (int y = 0; y < s.h; ++y) {
        const uint32_t* p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) + size_t(y) * size_t(s.pitch));
        const int inside = y + 1 < s.h ? s.w - 1 : 0;
        for (int x = 0; x < inside; ++x)
            if ((p[x] >> 24) != 0xff) return 0;
        for (int x = inside; x < s.w; ++x) edges = edges && (p[x] >> 24) == 0xff;
    }
    return OpaqueInside | (edges ? OpaqueAll : 0);
}


// Why `svg` cannot be drawn, found before the SVG reader sees it: that reader gives a poor
// message for these and keeps some memory of every drawing that has no size.
std::string DrawingProblem(const std::string& svg)
{
    if (svg.empty()) return "the file is empty";
    if (svg.find("<svg") == std::string::npos) return "not an SVG drawing (no <svg> element)";
    std::optional<SvgRoot> root = ReadSvgRoot(svg);
    if (!root) return "not an SVG drawing (the <svg> element is cut off)";
    int w = 0, h = 0;
    const bool boxed = root->viewBox && (*root->viewBox)[2] > 0 && (*root->viewBox)[3] > 0;
    if (!ReadSvgSize(svg, w, h) && !boxed)
        return "the drawing has no size (no width and height or viewBox on its <svg> element)";
    return "";
}


// Pictures of this many pixels make one band each: a band costs a few milliseconds to draw, and
// each reads the whole drawing again.
constexpr long BandPixels = 256 * 1024;

// The rasteriser's RGBA pixels as ARGB, which the software renderer blits onto the window
// without converting each time.
void ToArgb(uint32_t* p, int count)
{
    for (int x = 0; x < count; ++x) p[x] = (p[x] & 0xff00ff00u) | (p[x] & 0xffu) << 16 | (p[x] >> 16 & 0xffu);
}

// The drawing rasterised at width x height (its own size at 0 x 0), in the rasteriser's
// format; null with the reason in SDL's error.
SDL_Surface* Rasterise(const std::string& svg, int width, int height)
{
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!source) return nullptr;
    SDL_Surface* drawn = width > 0 && height > 0 ? IMG_LoadSizedSVG_RW(source, width, height) : IMG_LoadSVG_RW(source);
    SDL_RWclose(source);
    return drawn;
}

} // namespace

// A picture drawn as horizontal bands, each a part of the drawing of its own.
struct RasterPool::Bands {
    struct Band {
        int y = 0, h = 0;
        std::string svg;
    };
    std::vector<Band> list;
    SDL_Surface* surface = nullptr; // the whole picture, ARGB
    // Under the pool's mutex.
    size_t taken = 0, finished = 0;
    std::string error; // the first that went wrong
};

uint64_t ContentHash(const void* data, size_t size, uint64_t seed)
{
    uint64_t h = seed;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

RasterPool::RasterPool(std::string cacheDir, unsigned threads) : cacheDir_(std::move(cacheDir))
{
    // SDL keeps one description of each pixel format, shared by every surface of it and made on
    // first use: made here, before any worker starts, the workers only ever read them.
    formats_[0] = SDL_AllocFormat(SDL_PIXELFORMAT_ABGR8888); // the rasteriser's
    formats_[1] = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888); // the pictures'
    unsigned machine = std::max(1u, std::thread::hardware_concurrency());
    threadCount_ = threads > 0 ? threads : std::min(machine, 8u);
    if (!cacheDir_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(cacheDir_, ec);
        if (ec || !std::filesystem::is_directory(cacheDir_)) {
            Log::Warning("cannot use the picture cache " + cacheDir_ + (ec ? ": " + ec.message() : "") +
                         "; pictures are rasterised at every start");
            cacheDir_.clear();
        }
    }
}

RasterPool::~RasterPool()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    if (trimmer_.joinable()) trimmer_.join();
    for (SDL_PixelFormat* f : formats_) SDL_FreeFormat(f);
}

void RasterPool::TrimCache(uint64_t limitBytes) const
{
    if (cacheDir_.empty()) return;
    struct File {
        std::filesystem::path path;
        uint64_t size;
        std::filesystem::file_time_type time;
    };
    std::vector<File> files;
    uint64_t total = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(cacheDir_, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // Entries only: a part file being written belongs to its writer.
        if (it->path().extension() != ".px" || !it->is_regular_file(ec)) continue;
        File f{it->path(), it->file_size(ec), it->last_write_time(ec)};
        if (ec) continue;
        total += f.size;
        files.push_back(std::move(f));
    }
    if (total <= limitBytes) return;
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.time < b.time; });
    for (const File& f : files) {
        if (total <= limitBytes / 4 * 3) break;
        // One in use elsewhere stays readable until closed; a later read draws it again.
        if (std::filesystem::remove(f.path, ec)) total -= f.size;
    }
}

void RasterPool::TrimCacheSoon(uint64_t limitBytes)
{
    if (cacheDir_.empty() || trimmer_.joinable()) return;
    trimmer_ = std::thread([this, limitBytes] { TrimCache(limitBytes); });
}

void RasterPool::StartWorker()
{
    threads_.emplace_back([this] { Work(); });
}

void RasterPool::Submit(std::shared_ptr<RasterJob> job)
{
    {
        std::lock_guard lock(mutex_);
        // Started on first use, so that a run without pictures starts no threads.
        if (threads_.size() < threadCount_ && threads_.size() <= queue_.size()) StartWorker();
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void RasterPool::WaitUntilIdle()
{
    std::unique_lock lock(mutex_);
    WaitTakingNothing(lock, [&] { return queue_.empty() && busy_ == 0; });
}

void RasterPool::Wait(const RasterJob& job)
{
    if (job.done.load(std::memory_order_acquire)) return;
    std::unique_lock lock(mutex_);
    WaitTakingNothing(lock, [&] { return job.done.load(std::memory_order_acquire); });
}

template <class Until>
void RasterPool::WaitTakingNothing(std::unique_lock<std::mutex>& lock, const Until& until)
{
    // Nothing done is taken in meanwhile: the limit on pixels not taken in must not hold the
    // queue back.
    ++waitingTakingNothing_;
    wake_.notify_all();
    finished_.wait(lock, until);
    --waitingTakingNothing_;
}

void RasterPool::WaitForAny(const RasterJob& job)
{
    if (job.done.load(std::memory_order_acquire)) return;
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return job.done.load(std::memory_order_acquire) || !done_.empty(); });
}

namespace {

// The pixels being drawn, or drawn and not yet taken in, stay within this (some two screens'
// worth), whatever the number of workers: a close-up asks for many large pictures in one frame,
// and all of them drawn side by side, next to the ones still on screen, is where the memory
// peaks. Read from the disk cache, a frame's worth of them would be done before the frame
// takes any in. One job alone may be larger.
constexpr size_t DrawingBytesLimit = 8u << 20;

size_t PixelBytes(const RasterJob& job) { return size_t(std::max(job.width, 1)) * size_t(std::max(job.height, 1)) * 4; }

} // namespace

void RasterPool::TakeDone(std::vector<std::shared_ptr<RasterJob>>& done)
{
    done.clear();
    {
        std::lock_guard lock(mutex_);
        done.swap(done_);
        for (const std::shared_ptr<RasterJob>& job : done) drawingBytes_ -= PixelBytes(*job);
    }
    // Their pixels are the caller's now: what waited for room may start.
    if (!done.empty()) wake_.notify_all();
}


void RasterPool::Work()
{
    for (;;) {
        std::shared_ptr<RasterJob> job;
        std::shared_ptr<Bands> bands;
        size_t band = 0;
        {
            std::unique_lock lock(mutex_);
            auto fits = [&] {
                return drawingBytes_ == 0 || waitingTakingNothing_ > 0 || drawingBytes_ + PixelBytes(*queue_.front()) <= DrawingBytesLimit;
            };
            wake_.wait(lock, [&] { return stopping_ || !bands_.empty() || (!queue_.empty() && fits()); });
            // A band first: another worker waits for it.
            if (!bands_.empty()) {
                bands = bands_.front();
                band = bands->taken++;
                if (bands->taken == bands->list.size()) bands_.pop_front();
            } else {
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
                ++busy_;
                drawingBytes_ += PixelBytes(*job);
            }
        }
        if (bands) {
            DrawBand(*bands, band);
            continue;
        }
        Run(*job);
        {
            // Under the lock, so that a waiter cannot miss the notification.
            std::lock_guard lock(mutex_);
            --busy_;
            job->done.store(true, std::memory_order_release);
            done_.push_back(std::move(job));
            if (onDone_) onDone_();
        }
        finished_.notify_all();
        // A job that did not fit beside this one may start now.
        wake_.notify_all();
    }
}

std::string RasterPool::EntryPath(uint64_t contentHash, int width, int height) const
{
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.px", static_cast<unsigned long long>(contentHash), width, height);
    return cacheDir_ + "/" + name;
}

void RasterPool::Run(RasterJob& job)
{
    const std::string entry = cacheDir_.empty() ? "" : EntryPath(job.contentHash, job.width, job.height);
    if (!entry.empty() && ReadEntry(job, entry)) {
        job.fromDisk = true;
        ++diskHits_;
        return;
    }
    if (std::string problem = DrawingProblem(*job.svg); !problem.empty()) {
        job.error = problem;
        return;
    }
    Draw(job);
    if (!job.surface) return;
    const uint32_t opacity = Opacity(*job.surface);
    job.opaque = opacity & OpaqueAll;
    job.opaqueInside = opacity & OpaqueInside;
    ++rasterised_;
    if (!entry.empty()) WriteEntry(job, entry);
}

void RasterPool::Draw(RasterJob& job)
{
    if (DrawInBands(job)) return;
    SDL_Surface* drawn = Rasterise(*job.svg, job.width, job.height);
    if (!drawn || drawn->w <= 0 || drawn->h <= 0) {
        job.error = drawn ? "the drawing has no size" : IMG_GetError();
        if (drawn) SDL_FreeSurface(drawn);
        return;
    }
    // Turned in place rather than copied: a second picture's worth of memory per worker
    // otherwise.
    if (drawn->format->format == SDL_PIXELFORMAT_ABGR8888) {
        for (int y = 0; y < drawn->h; ++y)
            ToArgb(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(drawn->pixels) + size_t(y) * size_t(drawn->pitch)), drawn->w);
        job.surface = SDL_CreateRGBSurfaceWithFormatFrom(drawn->pixels, drawn->w, drawn->h, 32, drawn->pitch, SDL_PIXELFORMAT_ARGB8888);
        if (job.surface) job.pixelOwner = drawn;
        else SDL_FreeSurface(drawn);
    } else {
        job.surface = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(drawn);
    }
    if (!job.surface) job.error = SDL_GetError();
}

bool RasterPool::DrawInBands(RasterJob& job)
{
    const size_t count = std::min<size_t>(threadCount_, size_t(long(job.width) * job.height / BandPixels));
    if (!job.hurry || count < 2) return false;
    // Only at the drawing's own proportions: the rasteriser fits another shape in its own way.
    int svgWidth = 0, svgHeight = 0;
    if (!ReadSvgSize(*job.svg, svgWidth, svgHeight) || long(job.width) * svgHeight != long(job.height) * svgWidth) return false;
    auto bands = std::make_shared<Bands>();
    bands->list.resize(count);
    for (size_t i = 0; i < count; ++i) {
        Bands::Band& b = bands->list[i];
        b.y = int(size_t(job.height) * i / count);
        b.h = int(size_t(job.height) * (i + 1) / count) - b.y;
        // A drawing whose root cannot be rewritten is drawn whole.
        if (!CropSvg(*job.svg, job.width, job.height, 0, b.y, job.width, b.h, b.svg)) return false;
    }
    bands->surface = SDL_CreateRGBSurfaceWithFormat(0, job.width, job.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!bands->surface) return false;
    {
        std::lock_guard lock(mutex_);
        bands_.push_back(bands);
        // Not once the pool is going: it joins the threads it has.
        for (size_t i = 1; i < count && threads_.size() < threadCount_ && !stopping_; ++i) StartWorker();
    }
    wake_.notify_all();
    // This thread draws bands too, so that it only ever waits for those being drawn.
    std::unique_lock lock(mutex_);
    for (;;) {
        if (bands->taken < count) {
            const size_t i = bands->taken++;
            if (bands->taken == count) std::erase(bands_, bands);
            lock.unlock();
            DrawBand(*bands, i);
            lock.lock();
        } else if (bands->finished < count) {
            bandDone_.wait(lock);
        } else {
            break;
        }
    }
    if (bands->error.empty()) {
        job.surface = bands->surface;
        ++banded_;
    } else {
        job.error = bands->error;
        SDL_FreeSurface(bands->surface);
    }
    return true;
}

void RasterPool::DrawBand(Bands& bands, size_t index)
{
    const Bands::Band& band = bands.list[index];
    SDL_Surface& whole = *bands.surface;
    std::string error;
    SDL_Surface* drawn = Rasterise(band.svg, whole.w, band.h);
    const bool rgba = drawn && drawn->format->format == SDL_PIXELFORMAT_ABGR8888;
    if (drawn && !rgba && drawn->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(drawn);
        drawn = converted;
    }
    if (!drawn || drawn->w != whole.w || drawn->h != band.h) {
        error = drawn ? "a band of the drawing came out at another size" : IMG_GetError();
    } else {
        for (int y = 0; y < band.h; ++y) {
            auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(whole.pixels) + size_t(band.y + y) * size_t(whole.pitch));
            std::memcpy(to, static_cast<const uint8_t*>(drawn->pixels) + size_t(y) * size_t(drawn->pitch), size_t(whole.w) * 4);
            if (rgba) ToArgb(to, whole.w);
        }
    }
    if (drawn) SDL_FreeSurface(drawn);
    {
        std::lock_guard lock(mutex_);
        if (!error.empty() && bands.error.empty()) bands.error = error;
        ++bands.finished;
    }
    bandDone_.notify_all();
}

bool RasterPool::ReadEntry(RasterJob& job, const std::string& path) const
{
    // Straight into the picture's own pixels: a whole copy of the file in memory would double
    // what the largest pictures cost while they load.
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    struct stat info {};
    char header[sizeof(RasterEntryHeader)];
    RasterEntryHeader h;
    // Damaged, cut short or from another version: drawn again and replaced.
    if (fstat(fileno(in), &info) != 0 || std::fread(header, sizeof header, 1, in) != 1 ||
        !ParseRasterEntryHeader({header, sizeof header}, size_t(info.st_size), job.contentHash, job.width, job.height, h)) {
        std::fclose(in);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, h.width, h.height, 32, SDL_PIXELFORMAT_ARGB8888);
    const size_t row = size_t(h.width) * 4;
    bool read = s != nullptr;
    if (read && size_t(s->pitch) == row)
        read = std::fread(s->pixels, row * size_t(h.height), 1, in) == 1;
    else
        for (int y = 0; read && y < h.height; ++y) read = std::fread(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), row, 1, in) == 1;
    // Read: as recent as a new one, for the cache's trimming.
    if (read) futimens(fileno(in), nullptr);
    std::fclose(in);
    if (!read || RasterPixelHash(static_cast<const uint8_t*>(s->pixels), h.width, h.height, size_t(s->pitch)) != h.pixelHash) {
        if (s) SDL_FreeSurface(s);
        return false;
    }
    job.surface = s;
    job.opaque = h.opaque & OpaqueAll;
    job.opaqueInside = h.opaque & OpaqueInside;
    return true;
}

void RasterPool::WriteEntry(const RasterJob& job, const std::string& path) const
{
    static std::atomic<unsigned> counter{0};
    const std::string temporary = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return; // a cache we cannot write only costs time
    const SDL_Surface& s = *job.surface;
    RasterEntryHeader h = MakeRasterEntryHeader(job.contentHash, job.width, job.height, s.w, s.h,
                                                (job.opaque ? OpaqueAll : 0) | (job.opaqueInside ? OpaqueInside : 0),
                                                RasterPixelHash(static_cast<const uint8_t*>(s.pixels), s.w, s.h, size_t(s.pitch)));
    bool ok = std::fwrite(&h, sizeof h, 1, out) == 1;
    const size_t row = size_t(s.w) * 4;
    for (int y = 0; ok && y < s.h; ++y) ok = std::fwrite(static_cast<const uint8_t*>(s.pixels) + size_t(y) * size_t(s.pitch), row, 1, out) == 1;
    ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) std::remove(temporary.c_str());
}

} // namespace Platform
