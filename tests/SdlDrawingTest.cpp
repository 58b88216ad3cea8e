// How the window makes its pictures: SVGs rasterised on workers through the disk cache, and
// frames that draw only what is seen, at the drawn size, against frames that draw everything
// from pictures rasterised larger and scaled down (the way it used to be drawn).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "TestSupport.h"
#include "platform/backends/sdl/ImageFile.h"
#include "platform/graphics/drawing/RasterEntry.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/backends/sdl/SdlDrawList.h"
#include "platform/backends/sdl/SdlRasterPool.h"
#include "platform/backends/sdl/SdlTextures.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/ui/Canvas.h"

namespace {

namespace fs = std::filesystem;
using Platform::Pixel;
using Platform::PixelImage;
using Platform::RasterJob;
using Platform::RasterPool;

// Two halves, one of them see-through, so that both colour and coverage are checked.
const std::string Drawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
                            R"(<rect width="20" height="20" fill="#ff0000"/><rect x="20" width="20" height="20" fill="#0000ff" fill-opacity="0.5"/></svg>)";

std::shared_ptr<RasterJob> Job(int w, int h, const std::string& svg = Drawing)
{
    auto job = std::make_shared<RasterJob>();
    job->svg = std::make_shared<std::string>(svg);
    job->contentHash = Platform::ContentHash(svg.data(), svg.size());
    job->width = w;
    job->height = h;
    return job;
}

std::vector<uint32_t> PixelsOf(const SDL_Surface& s)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < s.h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) + y * s.pitch);
        out.insert(out.end(), row, row + s.w);
    }
    return out;
}

class RasterCacheTest : public ::testing::Test {
protected:
    std::string dir = TestSupport::MakeTempDir();
    void TearDown() override { fs::remove_all(dir); }
    std::string CacheDir() const { return dir + "/cache"; }
};

TEST_F(RasterCacheTest, APictureIsDrawnOnceAtItsSizeAndThenReadBackTheSame)
{
    std::vector<uint32_t> drawn;
    {
        RasterPool pool(CacheDir(), 2);
        auto job = Job(80, 40);
        pool.Submit(job);
        pool.Wait(*job);
        ASSERT_TRUE(job->surface) << job->error;
        EXPECT_EQ(job->surface->w, 80);
        EXPECT_EQ(job->surface->h, 40);
        EXPECT_FALSE(job->opaque) << "half of it lets the background through";
        EXPECT_FALSE(job->fromDisk);
        drawn = PixelsOf(*job->surface);
        // Left red and solid, right blue and half covered.
        EXPECT_EQ(drawn[size_t(10 * 80 + 10)], 0xffff0000u);
        EXPECT_NEAR(double(drawn[size_t(10 * 80 + 60)] >> 24), 128, 1);
    }
    // Written whole: the entry and nothing half-written beside it.
    std::vector<std::string> files;
    for (const auto& f : fs::directory_iterator(CacheDir())) files.push_back(f.path().filename().string());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].find(".tmp"), std::string::npos) << files[0];

    RasterPool again(CacheDir(), 1);
    auto job = Job(80, 40);
    again.Run(*job);
    ASSERT_TRUE(job->surface);
    EXPECT_TRUE(job->fromDisk);
    EXPECT_EQ(again.RasterisedCount(), 0u);
    EXPECT_EQ(PixelsOf(*job->surface), drawn);
    EXPECT_FALSE(job->opaque);

    // Another size or other content is another entry.
    auto bigger = Job(160, 80);
    again.Run(*bigger);
    EXPECT_FALSE(bigger->fromDisk);
    auto other = Job(80, 40, std::string(Drawing).replace(Drawing.find("#ff0000"), 7, "#00ff00"));
    again.Run(*other);
    EXPECT_FALSE(other->fromDisk);
    EXPECT_EQ(PixelsOf(*other->surface)[size_t(10 * 80 + 10)], 0xff00ff00u);
}

TEST_F(RasterCacheTest, ADamagedEntryIsDrawnAgainAndReplaced)
{
    std::vector<uint32_t> good;
    std::string entry;
    {
        RasterPool pool(CacheDir(), 1);
        auto job = Job(80, 40);
        pool.Run(*job);
        good = PixelsOf(*job->surface);
        entry = pool.EntryPath(job->contentHash, 80, 40);
    }
    const std::string original = TestSupport::ReadFile(entry);
    ASSERT_GT(original.size(), 80u * 40u * 4u);
    struct Damage {
        const char* what;
        std::string bytes;
    };
    auto flipped = [&](size_t at) {
        std::string b = original;
        b[at] = char(b[at] ^ 0x40);
        return b;
    };
    const std::vector<Damage> damages = {
        {"empty", ""},
        {"cut short", original.substr(0, original.size() - 1)},
        {"cut inside the header", original.substr(0, 10)},
        {"one pixel changed", flipped(original.size() - 100)},
        {"another magic", flipped(0)},
        {"the header's content key changed", flipped(8)},
        {"a byte too many", original + "x"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        TestSupport::WriteFile(entry, d.bytes);
        RasterPool pool(CacheDir(), 1);
        auto job = Job(80, 40);
        pool.Run(*job);
        ASSERT_TRUE(job->surface) << job->error;
        EXPECT_FALSE(job->fromDisk) << "never trusted";
        EXPECT_EQ(PixelsOf(*job->surface), good);
        EXPECT_EQ(TestSupport::ReadFile(entry), original) << "written again whole";
    }
}

// A large picture is drawn in bands by several workers: the same picture as drawn whole by one,
// across the bands' borders too. The bedroom's background is the largest the game shows.
TEST_F(RasterCacheTest, ALargePictureDrawnInBandsIsThePictureDrawnWhole)
{
    std::ifstream file(std::string(DRESSUP_CONTENT_DIR) + "/sprites/bg_bedroom.svg");
    const std::string art((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    RasterPool one("", 1), several("", 4);
    auto whole = Job(1600, 620, art), banded = Job(1600, 620, art); // a quarter of its own size
    whole->hurry = banded->hurry = true;
    one.Run(*whole);
    several.Run(*banded);
    ASSERT_TRUE(whole->surface && banded->surface) << whole->error << banded->error;
    EXPECT_EQ(one.BandedCount(), 0u);
    EXPECT_EQ(several.BandedCount(), 1u);
    const std::vector<uint32_t> a = PixelsOf(*whole->surface), b = PixelsOf(*banded->surface);
    ASSERT_EQ(a.size(), b.size());
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8) worst = std::max(worst, std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
    EXPECT_LE(worst, 2) << "largest channel difference";
    EXPECT_EQ(whole->opaque, banded->opaque);
    EXPECT_EQ(whole->opaqueInside, banded->opaqueInside);
    // At other proportions than its own the rasteriser fits the drawing its own way: drawn whole.
    auto squeezed = Job(1600, 500, art);
    squeezed->hurry = true;
    several.Run(*squeezed);
    EXPECT_TRUE(squeezed->surface);
    // Nor is one that something stands in for meanwhile: whole, in one picture's memory.
    auto later = Job(1600, 620, art);
    several.Run(*later);
    EXPECT_TRUE(later->surface);
    EXPECT_EQ(several.BandedCount(), 1u);
}

// A picture is rasterised at its size rounded up to whole pixels, so its last column and row
// may be covered only in part. Told apart from a see-through picture, a background drawn with
// that edge past the screen still hides what is behind it.
TEST_F(RasterCacheTest, TheOpacityOfTheInsideIsToldApartFromThatOfTheLastColumnAndRow)
{
    const std::string solid = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#0a0"/></svg>)";
    const std::string narrow = R"(<svg xmlns="http://www.w3.org/2000/svg" width="31" height="20"><rect width="31" height="20" fill="#0a0"/></svg>)";
    const std::string holed = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                              R"(<path fill-rule="evenodd" d="M0 0H40V20H0Z M10 5H20V15H10Z" fill="#0a0"/></svg>)";
    struct Case {
        const char* what;
        const std::string* svg;
        int w, h;
        bool opaque, inside;
    };
    const std::vector<Case> cases = {
        {"at its own size", &solid, 40, 20, true, true},
        {"20.5 pixels high: the last row partly covered", &solid, 41, 21, false, true},
        {"46.5 pixels wide: the last column partly covered", &narrow, 47, 30, false, true},
        {"a hole inside", &holed, 40, 20, false, false},
        {"half see-through", &Drawing, 80, 40, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool again : {false, true}) {
            SCOPED_TRACE(again ? "read from the cache" : "rasterised");
            RasterPool pool(CacheDir(), 1);
            auto job = Job(c.w, c.h, *c.svg);
            pool.Run(*job);
            ASSERT_TRUE(job->surface) << job->error;
            EXPECT_EQ(job->fromDisk, again);
            EXPECT_EQ(job->opaque, c.opaque);
            EXPECT_EQ(job->opaqueInside, c.inside);
        }
    }
}

// Camera glides leave sizes behind that no later run asks for: the cache keeps to its size by
// letting go of what was least recently written or read, and leaves a part file alone.
TEST_F(RasterCacheTest, TheCacheKeepsToItsSizeByDroppingWhatWasLeastRecentlyUsed)
{
    RasterPool pool(CacheDir(), 1);
    const std::vector<int> widths = {80, 81, 82, 83}; // written in this order, oldest first
    std::vector<std::string> entries;
    const auto now = fs::file_time_type::clock::now();
    for (size_t i = 0; i < widths.size(); ++i) {
        auto job = Job(widths[i], 40);
        pool.Run(*job);
        ASSERT_TRUE(job->surface) << job->error;
        entries.push_back(pool.EntryPath(job->contentHash, widths[i], 40));
        fs::last_write_time(entries.back(), now - std::chrono::hours(10 - int(i)));
    }
    const std::string part = CacheDir() + "/being-written.px.tmp1-0";
    TestSupport::WriteFile(part, std::string(100000, 'x'));
    fs::last_write_time(part, now - std::chrono::hours(20));
    // The oldest is read again: now the most recent.
    auto again = Job(80, 40);
    pool.Run(*again);
    ASSERT_TRUE(again->fromDisk);

    const uint64_t one = fs::file_size(entries[0]);
    pool.TrimCache(3 * one);
    std::vector<bool> kept;
    for (const std::string& e : entries) kept.push_back(fs::exists(e));
    EXPECT_EQ(kept, (std::vector<bool>{true, false, false, true})) << "down to three quarters of the limit, oldest first";
    EXPECT_TRUE(fs::exists(part));
    pool.TrimCache(3 * one);
    EXPECT_TRUE(fs::exists(entries[0]) && fs::exists(entries[3])) << "within the limit nothing more goes";
}

// What cannot be a drawing says so, and leaves nothing behind (the leak checker sees to it).
TEST_F(RasterCacheTest, FilesThatAreNoDrawingsSayWhy)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "the file is empty"},
        {"\n \t", "not an SVG drawing (no <svg> element)"},
        {"PNG\x89 not a drawing at all", "not an SVG drawing (no <svg> element)"},
        {std::string(300, 'x'), "not an SVG drawing (no <svg> element)"},
        {"<svg width=\"10\"", "not an SVG drawing (the <svg> element is cut off)"},
        {"<svg></svg>", "the drawing has no size (no width and height or viewBox on its <svg> element)"},
        {"<svg width=\"-4\" height=\"4\"/>", "the drawing has no size (no width and height or viewBox on its <svg> element)"},
        {"<svg viewBox=\"0 0 0 10\"><path d=\"M1 1 A 1 1 0 0 0 1 1\"/></svg>",
         "the drawing has no size (no width and height or viewBox on its <svg> element)"},
    };
    RasterPool pool("", 1);
    for (const auto& [bytes, why] : cases) {
        SCOPED_TRACE("\"" + bytes.substr(0, 20) + "\"");
        for (int size : {0, 40}) {
            auto job = Job(size, size, bytes);
            pool.Run(*job);
            EXPECT_FALSE(job->surface);
            EXPECT_EQ(job->error, why);
        }
    }
    auto boxed = Job(0, 0, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0,0 30,10"><rect width="30" height="10"/></svg>)");
    pool.Run(*boxed);
    ASSERT_TRUE(boxed->surface) << boxed->error;
    EXPECT_EQ(boxed->surface->w, 30) << "a viewBox alone gives the size";
}

TEST_F(RasterCacheTest, WithoutAUsableCacheFolderPicturesAreStillDrawn)
{
    TestSupport::WriteFile(dir + "/file", "not a folder");
    TestSupport::LogCapture log;
    Platform::Log::SetStandardErrorEnabled(false);
    RasterPool pool(dir + "/file/cache", 1);
    Platform::Log::SetStandardErrorEnabled(true);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find(dir + "/file/cache"), std::string::npos) << log.Warnings()[0];
    auto job = Job(40, 20);
    pool.Run(*job);
    EXPECT_TRUE(job->surface);
}

TEST(SvgSize, TheRootElementsPlainSizeIsReadWithoutDrawing)
{
    struct Case {
        std::string svg;
        bool known;
        int w, h;
    };
    const std::vector<Case> cases = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="256" viewBox="0 0 64 256">)", true, 64, 256},
        {R"(<?xml version="1.0"?><svg height='30px' width='12px'>)", true, 12, 30},
        {R"(<svg stroke-width="3" width="5" height="6">)", true, 5, 6},
        {R"(<svg width = "5" height= '6px'>)", true, 5, 6},
        {R"(<svg width="1e2" height="10">)", true, 100, 10},
        {R"(<svg viewBox="0 0 10 10">)", false, 0, 0},
        {R"(<svg width="50%" height="10">)", false, 0, 0},
        {R"(<svg width="1.5" height="10">)", false, 0, 0},
        {R"(<svg width="0" height="10">)", false, 0, 0},
        {R"(<svg width="10" height="10")", false, 0, 0},
        {"no drawing", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        int w = 0, h = 0;
        EXPECT_EQ(Platform::ReadSvgSize(c.svg, w, h), c.known);
        if (c.known) {
            EXPECT_EQ(std::pair(w, h), std::pair(c.w, c.h));
        }
    }
}

// A part of a wide picture rasterised on its own must be exactly that part of the whole: the
// window draws backgrounds larger than the screen that way, and a shifted or rescaled part
// would show as a seam or a jump when the camera moves.
TEST(SvgCrop, APartRasterisedAloneIsThatPartOfTheWhole)
{
    // A viewBox away from the origin, strokes, a gradient and a circle across part borders.
    const std::string wide = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="440" height="208" viewBox="-205 -76 440 208">)svg"
                             R"svg(<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="#7cc8f4"/>)svg"
                             R"svg(<stop offset="100%" stop-color="#d7f0ff"/></linearGradient></defs><rect x="-205" y="-76" width="440" height="208" fill="url(#g)"/>)svg"
                             R"svg(<circle cx="13" cy="20" r="57" fill="#f4a" stroke="#333" stroke-width="3"/><rect x="100" y="-40" width="90" height="130" fill="#0a0" fill-opacity="0.5"/></svg>)svg";
    const std::string noViewBox = R"svg(<svg xmlns="http://www.w3.org/2000/svg" height="60" width="90"><circle cx="45" cy="30" r="25" fill="#08f"/></svg>)svg";
    // The root's size written with room around the '=': all of it rewritten, none left twice.
    const std::string spaced = R"svg(<svg xmlns="http://www.w3.org/2000/svg" height = "60" width= '90' viewBox ="0 0 90 60">)svg"
                               R"svg(<circle cx="45" cy="30" r="25" fill="#08f"/></svg>)svg";
    struct Case {
        const std::string* svg;
        int fullW, fullH; // the whole raster
        int x, y, w, h;   // the part
    };
    const std::vector<Case> cases = {
        {&wide, 440, 208, 0, 0, 440, 208},     // all of it
        {&wide, 440, 208, 128, 0, 128, 208},   // a column
        {&wide, 880, 416, 256, 128, 256, 256}, // scaled up, inside
        {&wide, 1023, 484, 512, 0, 511, 484},  // an odd scale, to the right edge
        {&noViewBox, 180, 120, 64, 32, 100, 88},
        {&spaced, 180, 120, 64, 32, 100, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fullW) + "x" + std::to_string(c.fullH) + " part " + std::to_string(c.x) + "," + std::to_string(c.y));
        std::string part;
        ASSERT_TRUE(Platform::CropSvg(*c.svg, c.fullW, c.fullH, c.x, c.y, c.w, c.h, part));
        RasterPool pool("", 1);
        auto whole = Job(c.fullW, c.fullH, *c.svg);
        auto alone = Job(c.w, c.h, part);
        pool.Run(*whole);
        pool.Run(*alone);
        ASSERT_TRUE(whole->surface && alone->surface) << whole->error << alone->error;
        ASSERT_EQ(std::pair(alone->surface->w, alone->surface->h), std::pair(c.w, c.h));
        std::vector<uint32_t> all = PixelsOf(*whole->surface), mine = PixelsOf(*alone->surface);
        int worst = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint32_t p = all[size_t((c.y + y) * c.fullW + c.x + x)], q = mine[size_t(y * c.w + x)];
                for (int shift = 0; shift < 32; shift += 8) worst = std::max(worst, std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)));
            }
        EXPECT_LE(worst, 2) << "largest channel difference";
    }
    // Without a plain size there is nothing to take a part of.
    std::string part;
    EXPECT_FALSE(Platform::CropSvg(R"(<svg viewBox="0 0 10 10"></svg>)", 10, 10, 0, 0, 5, 5, part));
    // Nor of a root whose attribute is cut off.
    EXPECT_FALSE(Platform::CropSvg(R"(<svg width="10" height="10" preserveAspectRatio="none></svg>)", 10, 10, 0, 0, 5, 5, part));
}

// ---- textures ----------------------------------------------------------------------------

// A glide's destination made while the frame waits for another picture must not take away the
// stand-in that frame has already drawn: it is still to be copied to the screen.
TEST_F(RasterCacheTest, APictureDoneMidFrameKeepsWhatThatFrameDrew)
{
    const std::string big = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
                            R"(<rect width="100" height="100" fill="#336699"/><circle cx="20" cy="20" r="15" fill="#ffcc00"/></svg>)";
    fs::create_directories(dir + "/content");
    std::ofstream(dir + "/content/bg.svg") << big;
    std::ofstream(dir + "/content/other.svg") << Drawing;
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr);
    {
        using Ask = Platform::TextureCache::Ask;
        // One worker: jobs end in the order they were started.
        Platform::TextureCache textures(renderer, dir + "/content", "", 1);
        ASSERT_TRUE(textures.Get("bg.svg", 2000, 2000, Ask::Soon, {0, 0, 800, 600}).picture);
        textures.EndFrame();
        // Gliding in: the destination is started, and the part there stands in meanwhile.
        textures.Prefetch("bg.svg", 2400, 2400, {0, 0, 960, 720});
        const Platform::PictureView drawn = textures.Get("bg.svg", 2100, 2100, Ask::InPassing, {0, 0, 840, 630});
        ASSERT_TRUE(Platform::TextureOf(drawn.picture));
        EXPECT_FALSE(drawn.exact);
        // A picture with nothing to stand in is waited for; the destination is done by then.
        ASSERT_TRUE(textures.Get("other.svg", 400, 200, Ask::Soon).picture);
        textures.Request("bg.svg", 2100, 2100, {0, 0, 840, 630}, Ask::InPassing);
        EXPECT_EQ(SDL_QueryTexture(Platform::TextureOf(drawn.picture), nullptr, nullptr, nullptr, nullptr), 0) << SDL_GetError();
        textures.EndFrame();
        // The next frame draws the destination, scaled, and the old part is gone.
        textures.Prefetch("bg.svg", 2400, 2400, {0, 0, 960, 720});
        const Platform::PictureView next = textures.Get("bg.svg", 2150, 2150, Ask::InPassing, {0, 0, 860, 645});
        EXPECT_NE(Platform::TextureOf(next.picture), Platform::TextureOf(drawn.picture));
        EXPECT_EQ(next.rasterWidth, 2400);
        textures.EndFrame();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
}

// ---- draw calls --------------------------------------------------------------------------

// `source` of `picture` copied once through a draw list to `target` on a square screen of
// that size, white behind it.
SDL_Surface* DrawOneCopy(SDL_Surface* picture, int screenSize, SDL_Rect source, SDL_FRect target, SDL_ScaleMode scaling)
{
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, screenSize, screenSize, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_SetTextureScaleMode(texture, scaling);
    Platform::DrawList list;
    list.Clear({255, 255, 255, 255});
    Platform::DrawCommand c;
    c.picture = Platform::HandleOf(texture);
    c.blend = Platform::DrawBlend::None;
    c.source = {source.x, source.y, source.w, source.h};
    c.target = {target.x, target.y, target.w, target.h};
    list.Add(c);
    Platform::SubmitDrawList(list, renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    return screen;
}

// A scaled copy reaching past the screen's edge is cut to what is on screen before SDL scales
// it; the screen shows what a larger screen shows of the whole copy.
TEST(DrawListTest, AScaledCopyPastTheEdgeLooksAsIfDrawnWhole)
{
    // A picture with a soft gradient and hard-edged blocks, so that a misplaced or misscaled
    // cut shows.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) {
            const bool block = (x / 16 + y / 16) % 2 == 0;
            static_cast<uint32_t*>(picture->pixels)[y * picture->pitch / 4 + x] =
                block ? 0x202020u : 0xff0000u | uint32_t(x * 4) << 8 | uint32_t(y * 5);
        }
    // 1.5 times, past the top left corner; then the same copy wholly on a larger screen.
    SDL_Surface* cut = DrawOneCopy(picture, 50, {0, 0, 64, 48}, {-30, -20, 96, 72}, SDL_ScaleModeLinear);
    SDL_Surface* whole = DrawOneCopy(picture, 200, {0, 0, 64, 48}, {70, 80, 96, 72}, SDL_ScaleModeLinear);
    int worst = 0;
    long far = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            uint32_t p = static_cast<uint32_t*>(cut->pixels)[y * cut->pitch / 4 + x];
            uint32_t q = static_cast<uint32_t*>(whole->pixels)[(y + 100) * whole->pitch / 4 + x + 100];
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = std::abs(int((p >> shift) & 255) - int((q >> shift) & 255));
                worst = std::max(worst, d);
                far += d > 40;
            }
        }
    // Less than a source pixel off, so only along the blocks' edges.
    EXPECT_LT(far, 50 * 4) << "worst channel difference " << worst;
    const uint32_t corner = static_cast<uint32_t*>(cut->pixels)[0] & 0xffffff;
    EXPECT_NE(corner, 0xffffffu) << "the screen's corner is covered";
    SDL_FreeSurface(cut);
    SDL_FreeSurface(whole);
    SDL_FreeSurface(picture);
}

// The last sliver of a magnified copy at the screen's edge shows the source's last column,
// not the one beside it in the texture.
TEST(DrawListTest, ASliverAtTheEdgeStaysInsideItsSource)
{
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 11, 10, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 11; ++x) static_cast<uint32_t*>(picture->pixels)[y * picture->pitch / 4 + x] = x < 10 ? 0x00c000u : 0xff00ffu;
    // A single screen column of it is left.
    SDL_Surface* screen = DrawOneCopy(picture, 50, {0, 0, 10, 10}, {-24, 0, 25, 25}, SDL_ScaleModeNearest);
    EXPECT_EQ(static_cast<uint32_t*>(screen->pixels)[0] & 0xffffff, 0x00c000u);
    SDL_FreeSurface(screen);
    SDL_FreeSurface(picture);
}

// ---- whole frames ------------------------------------------------------------------------

struct Difference {
    double meanPerChannel = 0; // 0..255
    double share = 0;          // of pixels off by more than `tolerance` in some channel
};

Difference Compare(const PixelImage& a, const PixelImage& b, int tolerance)
{
    Difference d;
    if (a.width != b.width || a.height != b.height) return {255, 1};
    double sum = 0;
    size_t off = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        Pixel p = a.pixels[i], q = b.pixels[i];
        int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
        sum += dr + dg + db;
        off += std::max({dr, dg, db}) > tolerance;
    }
    d.meanPerChannel = sum / (3.0 * double(a.pixels.size()));
    d.share = double(off) / double(a.pixels.size());
    return d;
}

class SdlFrameTest : public ::testing::Test {
protected:
    std::string dir = TestSupport::MakeTempDir();
    std::unique_ptr<DressUpApp::GameApp> game;
    Platform::SdlBackend* window = nullptr;

    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        Platform::SdlBackendSettings settings;
        settings.contentDir = DRESSUP_CONTENT_DIR;
        settings.cacheDir = dir + "/cache";
        auto backend = std::make_unique<Platform::SdlBackend>(settings);
        ASSERT_EQ(backend->Error(), "");
        window = backend.get();
        DressUpApp::Options options;
        options.dataDir = dir + "/data";
        game = std::make_unique<DressUpApp::GameApp>(options, std::move(backend));
        window->Attach(game->World());
        ASSERT_TRUE(game->LoadScene()) << game->Error();
    }
    void TearDown() override
    {
        game.reset();
        fs::remove_all(dir);
    }
    void OneFrame()
    {
        Platform::World& world = game->World();
        ASSERT_TRUE(window->BeginFrame(world));
        world.RunFrame(window->FrameDelta());
        window->EndFrame(world);
    }
    // Until the opening camera glide has ended.
    void Settle()
    {
        Platform::World& world = game->World();
        while (world.time.realtimeSinceStartup < 0.8) {
            ASSERT_TRUE(window->BeginFrame(world));
            world.RunFrame(window->FrameDelta());
            window->EndFrame(world);
        }
    }
    void ExpectSamePicture(const char* what)
    {
        SCOPED_TRACE(what);
        const Platform::World& world = game->World();
        PixelImage seen, everything, reference;
        ASSERT_TRUE(window->ReadFrame(world, seen));
        ASSERT_TRUE(window->ReadFrame(world, everything, false));
        ASSERT_TRUE(window->ReadFrame(world, reference, false, 2));
        // What is skipped could not have been seen: the very same pixels.
        EXPECT_EQ(Compare(seen, everything, 0).share, 0.0);
        // Drawn at its size against rasterised at twice and scaled down: edges are anti-aliased
        // a little differently, nothing moves or changes colour.
        Difference d = Compare(seen, reference, 48);
        EXPECT_LT(d.meanPerChannel, 1.5);
        EXPECT_LT(d.share, 0.01);
    }
};

TEST_F(SdlFrameTest, WhatIsSkippedOrDrawnAtItsOwnSizeLooksTheSame)
{
    Settle();
    ExpectSamePicture("the dress-up screen");
    // A dimmed screen with the question over it: see-through, so nothing behind it goes.
    Platform::SceneObject* popup = nullptr;
    game->World().ForEachSceneObject([&](Platform::SceneObject& o) {
        if (o.GetName() == "PopupUnequip") popup = &o;
        return popup == nullptr;
    });
    ASSERT_NE(popup, nullptr);
    popup->SetActive(true);
    ExpectSamePicture("the question over the screen");
}

// The wide background is opaque, but at most zooms its raster's last column or row is only
// partly covered; past the screen's edge that must not make the layers behind it count. And
// its raster, a pixel wider or higher than its rounded place on screen, is copied unscaled.
TEST_F(SdlFrameTest, AtAnyZoomTheBackgroundHidesWhatIsBehindItAndIsCopiedUnscaled)
{
    Settle();
    // The background and the layers behind it alone, so that every copy is of them.
    const std::set<std::string> kept = {"sprites/bg_bedroom.svg", "sprites/bg_room.svg", "sprites/sky_gradient.svg"};
    game->World().ForEachSceneObject([&](Platform::SceneObject& o) {
        for (const auto& c : o.Components()) {
            auto* sprite = dynamic_cast<Platform::SpriteRenderer*>(c.get());
            if (dynamic_cast<Platform::Canvas*>(c.get()) || (sprite && !(sprite->sprite && kept.count(sprite->sprite->texture))))
                c->SetEnabled(false);
        }
        return true;
    });
    Platform::Camera* camera = Platform::Camera::Main(game->World());
    ASSERT_NE(camera, nullptr);
    const float settled = camera->orthographicSize;
    // The settled framing and closer: much further out the background's edge would show.
    for (int step = -20; step <= 0; ++step) {
        camera->orthographicSize = settled * (1 + 0.0125f * float(step));
        SCOPED_TRACE(camera->orthographicSize);
        PixelImage seen;
        ASSERT_TRUE(window->ReadFrame(game->World(), seen));
        EXPECT_EQ(window->LastFrameDrawCount(), 1u) << "the background alone, nothing behind it";
        EXPECT_EQ(window->LastFrameScaledCopyCount(), 0u);
    }
}

// The opening glide draws the pictures of its first frame, scaled, until those of the view it
// ends at are there: each picture is made at most twice, not at every step of the way.
TEST_F(SdlFrameTest, AGlideMakesItsPicturesOnceForWhereItEnds)
{
    OneFrame();
    const size_t first = window->RasterisedCount() + window->CacheHitCount();
    Settle();
    const size_t made = window->RasterisedCount() + window->CacheHitCount();
    EXPECT_LE(made, 2 * first + 4) << first << " for the first frame";
    // At its end every picture is there at its size (only the stretched ones are scaled, as in
    // any steady frame), and nothing more is made.
    OneFrame();
    const size_t scaled = window->LastFrameScaledCopyCount();
    for (int i = 0; i < 30; ++i) OneFrame();
    EXPECT_EQ(scaled, window->LastFrameScaledCopyCount());
    EXPECT_EQ(window->RasterisedCount() + window->CacheHitCount(), made);
    ExpectSamePicture("where the glide ends");
}

TEST_F(SdlFrameTest, TheSecondStartReadsItsPicturesFromTheCache)
{
    // The first frame of a start is the same every time: its first step is a fixed one.
    OneFrame();
    window->WaitForPictures();
    size_t drawn = window->RasterisedCount();
    EXPECT_GT(drawn, 10u);
    PixelImage first;
    ASSERT_TRUE(window->ReadFrame(game->World(), first));
    game.reset();
    SetUp();
    OneFrame();
    window->WaitForPictures();
    EXPECT_EQ(window->RasterisedCount(), 0u) << "every picture came from the cache";
    // Not always as many as the first start made: a picture asked for at a second size while
    // its first raster still runs is made at both, and a read from the cache is done sooner.
    EXPECT_GT(window->CacheHitCount(), drawn / 2);
    PixelImage second;
    ASSERT_TRUE(window->ReadFrame(game->World(), second));
    EXPECT_EQ(Compare(first, second, 0).share, 0.0);
}

} // namespace
