#include "platform/backends/sdl/SdlTextures.h"

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/backends/sdl/SdlDrawList.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/graphics/Recolour.h"
#include "platform/graphics/drawing/PictureSizes.h"
#include "platform/resources/ImageSize.h"
#include "platform/runtime/Log.h"

namespace Platform {
namespace {

// Another SDL_image may draw the same file differently: its version is part of the key.
uint64_t RasteriserSeed()
{
    const SDL_version* v = IMG_Linked_Version();
    char text[32];
    std::snprintf(text, sizeof text, "SDL_image %d.%d.%d", v->major, v->minor, v->patch);
    return ContentHash(text, std::strlen(text));
}

} // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::string contentDir, std::string cacheDir, unsigned threads)
    : renderer_(renderer), contentDir_(std::move(contentDir)), pool_(std::move(cacheDir), threads)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0 && info.max_texture_height > 0)
            maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
        // The software renderer takes any format, whatever it lists.
        opaqueFormat_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) opaqueFormat_ = opaqueFormat_ || info.texture_formats[i] == SDL_PIXELFORMAT_RGB888;
    }
    maxTextureSize_ = std::min(maxTextureSize_, 4096);
}

TextureCache::~TextureCache()
{
    for (auto& [path, entry] : entries_) {
        if (entry.job) pool_.Wait(*entry.job);
        for (Raster& r : entry.rasters) SDL_DestroyTexture(TextureOf(r.picture));
    }
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
}

void TextureCache::Destroy(const Raster& r)
{
    heldBytes_ -= RasterBytes(r);
    if (r.drawnFrame == frame_ && !frameOut_) retired_.push_back(TextureOf(r.picture));
    else SDL_DestroyTexture(TextureOf(r.picture));
}

TextureCache::Entry* TextureCache::Find(const std::string& path)
{
    auto it = entries_.find(path);
    if (it == entries_.end()) {
        it = entries_.try_emplace(path).first;
        Load(path, it->second);
    }
    return it->second.failed ? nullptr : &it->second;
}

void TextureCache::Release(const std::string& path)
{
    auto it = entries_.find(path);
    if (it == entries_.end()) return;
    // A job on its way keeps its own share of the source and finishes into nothing.
    for (Raster& r : it->second.rasters) Destroy(r);
    entries_.erase(it);
}

void TextureCache::Fail(const std::string& path, Entry& entry, const std::string& why)
{
    entry.failed = true;
    Log::Error("cannot load the image " + contentDir_ + "/" + path + ": " + why);
}

SDL_Texture* TextureCache::MakeTexture(SDL_Surface* surface, bool opaque)
{
    // An opaque picture without alpha: the same bytes, and the software renderer then scales
    // it onto the window (which has none either) directly, without a temporary surface.
    const Uint32 format = opaque && opaqueFormat_ ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    ++rasterCount_;
    return texture;
}

void TextureCache::Load(const std::string& path, Entry& entry)
{
    // A colour variant is the same file with some fills swapped as it is read.
    std::vector<ColourSwap> swaps;
    std::string file = contentDir_ + "/" + SplitRecolouredTexturePath(path, swaps);
    entry.svg = IsSvgPath(file);
    if (entry.svg) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return Fail(path, entry, "cannot open the file");
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto svg = std::make_shared<std::string>(swaps.empty() ? bytes.str() : RecolourSvg(bytes.str(), swaps));
        entry.hash = ContentHash(svg->data(), svg->size(), RasteriserSeed());
        entry.bytes = std::move(svg);
        if (ReadSvgSize(*entry.bytes, entry.width, entry.height)) {
            std::string part;
            entry.croppable = CropSvg(*entry.bytes, entry.width, entry.height, 0, 0, 1, 1, part);
            return;
        }
        // No plain size in the file: the drawing's own size is learnt by drawing it.
        RasterJob job;
        job.svg = entry.bytes;
        job.contentHash = entry.hash;
        pool_.Run(job);
        if (!job.surface) return Fail(path, entry, job.error);
        entry.width = job.surface->w;
        entry.height = job.surface->h;
        if (SDL_Texture* texture = MakeTexture(job.surface, job.opaque))
            Keep(entry, {HandleOf(texture), entry.width, entry.height, entry.width, entry.height, {}, job.opaque, job.opaqueInside, frame_});
        return;
    }
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return Fail(path, entry, IMG_GetError());
    // Asked before converting: the converted picture always has an alpha channel.
    const bool opaque = !SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) && !loaded->format->palette;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return Fail(path, entry, SDL_GetError());
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_Texture* texture = MakeTexture(surface, opaque);
    SDL_FreeSurface(surface);
    if (!texture) return Fail(path, entry, SDL_GetError());
    Keep(entry, {HandleOf(texture), entry.width, entry.height, entry.width, entry.height, {}, opaque, opaque, frame_});
}

bool TextureCache::Size(const std::string& path, int& width, int& height)
{
    Entry* entry = Find(path);
    if (!entry) return false;
    width = entry->width;
    height = entry->height;
    return width > 0 && height > 0;
}

void TextureCache::RasterSize(const std::string& path, float scale, int& width, int& height, bool part)
{
    Entry* entry = Find(path);
    if (!entry) {
        width = height = 0;
        return;
    }
    const int side = part && entry->croppable ? LargestRasterSide : maxTextureSize_;
    PictureRasterSize(entry->width, entry->height, entry->svg, scale, side, width, height);
}

void TextureCache::Start(const std::string& path, Entry& entry, int width, int height, RasterCrop crop)
{
    auto job = std::make_shared<RasterJob>();
    job->owner = path;
    job->svg = entry.bytes;
    job->contentHash = entry.hash;
    job->width = width;
    job->height = height;
    job->hurry = entry.rasters.empty();
    std::string part;
    if (crop.w > 0 && CropSvg(*entry.bytes, width, height, crop.x, crop.y, crop.w, crop.h, part)) {
        // Its own drawing: its own key in the disk cache.
        job->contentHash = ContentHash(part.data(), part.size(), RasteriserSeed());
        job->svg = std::make_shared<const std::string>(std::move(part));
        job->width = crop.w;
        job->height = crop.h;
    } else {
        crop = {};
        // Whole, it must fit in a texture.
        if (std::max(width, height) > maxTextureSize_) {
            const double fit = double(maxTextureSize_) / std::max(width, height);
            job->width = std::max(1, int(width * fit));
            job->height = std::max(1, int(height * fit));
        }
    }
    entry.jobWidth = width;
    entry.jobHeight = height;
    entry.jobCrop = crop;
    if (started_) started_->push_back({path, *job->svg, job->width, job->height});
    entry.job = job;
    entry.making = true;
    entry.wantedWidth = entry.wantedHeight = 0;
    entry.wantedCrop = {};
    entry.jobAhead = false;
    pool_.Submit(std::move(job));
}

bool TextureCache::Finish(const std::string& path, Entry& entry)
{
    std::shared_ptr<RasterJob> job = std::move(entry.job);
    entry.making = false;
    const bool ahead = entry.jobAhead;
    bool taken = false;
    const RasterCrop crop = entry.jobCrop;
    // A part of a picture larger than the screen: only the newest is kept, and what is still
    // drawn; an older one not used since the last frame goes now, before the new one takes its
    // memory. So does the one drawn, when a glide's destination holds what it showed: at once
    // if the frame is out, or else once it is.
    const Raster made{0, entry.jobWidth, entry.jobHeight, entry.jobWidth, entry.jobHeight, crop};
    const bool supersedes = ahead && entry.askedCrop.w > 0 && RasterCovers(made, entry.askedWidth, entry.askedHeight, entry.askedCrop);
    if (job->surface && crop.w > 0)
        std::erase_if(entry.rasters, [&](const Raster& r) {
            bool drop = PartOutlivedByNewPart(r, supersedes, frame_);
            if (drop) Destroy(r);
            return drop;
        });
    if (job->surface) {
        if (SDL_Texture* texture = MakeTexture(job->surface, job->opaque)) {
            // A part is of the whole raster asked for; a whole one may have been fitted to the
            // largest texture.
            const int w = crop.w > 0 ? entry.jobWidth : job->surface->w, h = crop.w > 0 ? entry.jobHeight : job->surface->h;
            Keep(entry, {HandleOf(texture), entry.jobWidth, entry.jobHeight, w, h, crop, job->opaque, job->opaqueInside, frame_});
            // A glide's destination is held for it from the start: a part made on the way must
            // not drop it for never having been drawn.
            if (ahead) entry.rasters.back().aheadFrame = frame_;
            taken = true;
            // Where a glide ends, and it stands in for the size drawn now: the sizes it came
            // from go at once, rather than beside all the others made for the glide's end.
            const Raster& arrived = entry.rasters.back();
            if (ahead && entry.askedWidth > 0 && RasterCanStandIn(arrived, entry.askedWidth, entry.askedHeight, entry.askedCrop)) {
                const PictureHandle keep = arrived.picture;
                std::erase_if(entry.rasters, [&](const Raster& r) {
                    const bool drop = r.picture != keep;
                    if (drop) Destroy(r);
                    return drop;
                });
            }
        } else {
            job->error = SDL_GetError();
        }
    }
    job->FreePixels(); // the pool's list of done jobs may hold it a little longer
    if (!taken) {
        Fail(path, entry, job->error);
        return false;
    }
    LetGoOfUnseen();
    // Asked for another size meanwhile: that one next (a glide's destination waits for its next
    // ask, in a later frame). A part of a picture far larger than the screen waits for the next
    // ask instead, which may find the camera still moving.
    if (entry.wantedWidth > 0 && entry.wantedCrop.w == 0 && !ExactRaster(entry.rasters, entry.wantedWidth, entry.wantedHeight, entry.wantedCrop))
        Start(path, entry, entry.wantedWidth, entry.wantedHeight, entry.wantedCrop);
    return true;
}

void TextureCache::Keep(Entry& entry, const Raster& r)
{
    entry.rasters.push_back(r);
    heldBytes_ += RasterBytes(r);
}

void TextureCache::LetGoOfUnseen()
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    const size_t budget = UnseenRasterScreens * size_t(w) * size_t(h) * 4;
    if (heldBytes_ <= budget) return;
    unseen_.clear();
    for (auto& [path, entry] : entries_)
        for (const Raster& r : entry.rasters)
            // Neither in the last frame nor held for a glide: off the screen. Only drawings
            // can be made again.
            if (entry.svg && r.lastUsed + 1 < frame_ && r.aheadFrame + 1 < frame_) unseen_.push_back({&entry, r.lastUsed, r.picture});
    std::sort(unseen_.begin(), unseen_.end(), [](const Unseen& a, const Unseen& b) { return a.lastUsed < b.lastUsed; });
    for (const Unseen& u : unseen_) {
        if (heldBytes_ <= budget) break;
        auto it = std::find_if(u.entry->rasters.begin(), u.entry->rasters.end(), [&](const Raster& r) { return r.picture == u.picture; });
        Destroy(*it);
        u.entry->rasters.erase(it);
    }
}

void TextureCache::Request(const std::string& path, int width, int height, RasterCrop crop, Ask ask, RasterCrop seen)
{
    Entry* entry = Find(path);
    if (entry) Want(path, *entry, width, height, crop, ask, seen);
}

void TextureCache::Prefetch(const std::string& path, int width, int height, RasterCrop crop)
{
    Entry* entry = Find(path);
    if (!entry || !entry->svg || width <= 0 || height <= 0) return;
    if (!entry->croppable) crop = {};
    if (entry->job && entry->job->done.load(std::memory_order_acquire) && !Finish(path, *entry)) return;
    const RasterToMake next = ChooseAheadToMake(*entry, width, height, crop, frame_);
    if (!next.make) return;
    Start(path, *entry, next.width, next.height, next.crop);
    entry->jobAhead = true;
}

void TextureCache::Want(const std::string& path, Entry& entry, int width, int height, RasterCrop crop, Ask ask, RasterCrop seen)
{
    if (!entry.svg || width <= 0 || height <= 0) return;
    if (!entry.croppable) crop = {};
    if (entry.job && entry.job->done.load(std::memory_order_acquire) && !Finish(path, entry)) return;
    if (ExactRaster(entry.rasters, width, height, crop)) return;
    const RasterToMake next = ChooseRasterToMake(entry, width, height, crop, ask, seen, frame_);
    if (next.settling) settlingIn_ = frame_;
    if (!next.make) return;
    Start(path, entry, next.width, next.height, next.crop);
    entry.jobAhead = next.ahead;
}

PictureView TextureCache::Get(const std::string& path, int width, int height, Ask ask, RasterCrop crop, RasterCrop seen)
{
    Entry* entry = Find(path);
    if (!entry) return {};
    if (!entry->svg) {
        width = entry->width;
        height = entry->height;
    }
    if (!entry->svg || !entry->croppable) crop = seen = {};
    Want(path, *entry, width, height, crop, ask, seen);
    if (entry->failed) return {};
    const bool wait = ask == Ask::Exactly;
    auto standIn = [&]() { return StandInRaster(entry->rasters, width, height, seen.w > 0 ? seen : crop, ask == Ask::InPassing, frame_); };
    Raster* chosen = ExactRaster(entry->rasters, width, height, crop);
    if (!chosen && !wait) chosen = standIn();
    bool started = false;
    while (!chosen && entry->job) {
        // What else is done meanwhile becomes a texture at once, rather than waiting as a
        // picture of its own until it is drawn: the first frame holds each picture once.
        for (std::shared_ptr<RasterJob> job = entry->job; !job->done.load(std::memory_order_acquire);) {
            pool_.WaitForAny(*job);
            FinishDone();
        }
        if (entry->job && entry->job->done.load(std::memory_order_acquire) && !Finish(path, *entry)) return {};
        if (entry->failed) return {};
        chosen = ExactRaster(entry->rasters, width, height, crop);
        if (!chosen && !wait) chosen = standIn();
        // What came was for an earlier size: this one next, once.
        if (!chosen && !entry->job && !started) {
            Start(path, *entry, width, height, crop);
            started = true;
        }
    }
    if (!chosen) return {};
    chosen->lastUsed = chosen->drawnFrame = frame_;
    const bool cropped = chosen->crop.w > 0;
    PictureView view{chosen->picture,
                     cropped ? chosen->crop.w : chosen->width,
                     cropped ? chosen->crop.h : chosen->height,
                     entry->width,
                     entry->height,
                     chosen->opaque,
                     chosen->opaqueInside,
                     chosen->width == width && chosen->height == height && chosen->crop == crop,
                     chosen->crop.x,
                     chosen->crop.y,
                     chosen->width,
                     chosen->height};
    if (entry->rasters.size() > 1) {
        // A stand-in is let go soon after the size it stood in for has come.
        const PictureHandle keep = chosen->picture;
        std::erase_if(entry->rasters, [&](const Raster& r) {
            bool drop = RasterOutlivedAfterDraw(r, keep, frame_);
            if (drop) Destroy(r);
            return drop;
        });
    }
    return view;
}

void TextureCache::FinishDone()
{
    pool_.TakeDone(done_);
    for (const std::shared_ptr<RasterJob>& job : done_) {
        auto it = entries_.find(job->owner);
        // Not one taken in already, nor of a picture let go meanwhile.
        if (it != entries_.end() && it->second.job == job) Finish(it->first, it->second);
    }
    done_.clear();
}

void TextureCache::EndFrame()
{
    // The frame is out: what it drew may go, and pictures done meanwhile replace it at once
    // rather than beside it.
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
    retired_.clear();
    frameOut_ = true;
    FinishDone();
    frameOut_ = false;
    // A size not drawn (nor held for a glide) in this frame goes as soon as another size of it
    // was, rather than after a while: the size a glide started from goes once the one it ends
    // at is drawn.
    for (auto& [path, entry] : entries_) {
        if (!entry.svg || entry.rasters.size() < 2) continue;
        if (std::none_of(entry.rasters.begin(), entry.rasters.end(), [&](const Raster& r) { return r.lastUsed == frame_; })) continue;
        std::erase_if(entry.rasters, [&](const Raster& r) {
            bool drop = RasterOutlivedAtFrameEnd(r, frame_);
            if (drop) Destroy(r);
            return drop;
        });
    }
    ++frame_;
    // Once the first frames are out: the disk cache kept to its size.
    if (frame_ == KeepRasterFrames) pool_.TrimCacheSoon(RasterCacheLimitBytes);
    if (frame_ % KeepRasterFrames != 0) return;
    for (auto& [path, entry] : entries_)
        std::erase_if(entry.rasters, [&](const Raster& r) {
            bool drop = RasterOutlivedByAge(r, entry.svg, frame_);
            if (drop) Destroy(r);
            return drop;
        });
}

} // namespace Platform
