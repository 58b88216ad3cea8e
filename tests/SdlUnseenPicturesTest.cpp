// What the picture cache lets go of while new pictures are made: pictures that left the screen,
// the longest gone first, once more than a few screens of pixels are held (what is on screen
// stays); and the size a glide came from, once the size made for its end stands in.
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "platform/backends/sdl/SdlTextures.h"

namespace {
namespace unseen_pictures_test {

namespace fs = std::filesystem;

TEST(UnseenPicturesTest, PicturesThatLeftTheScreenGoOnceAFewScreensAreHeldAndWhatIsShownStays)
{
    const std::string dir = TestSupport::MakeTempDir();
    fs::create_directories(dir + "/content");
    constexpr int Pictures = 24;
    for (int i = 0; i < Pictures; ++i)
        std::ofstream(dir + "/content/p" + std::to_string(i) + ".svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#)"
            << std::hex << (0x102030 + i * 0x010101) << R"("/></svg>)";
    // A 64 x 64 screen: four screens are 64 KiB, ten 40 x 40 pictures.
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr);
    {
        using Ask = Platform::TextureCache::Ask;
        Platform::TextureCache textures(renderer, dir + "/content", "", 1);
        const size_t budget = 4 * 64 * 64 * 4, picture = 40 * 40 * 4;
        // A scroll through the list: each picture shown for two frames, the first one always.
        size_t made = 0;
        for (int i = 1; i < Pictures; ++i)
            for (int frame = 0; frame < 2; ++frame) {
                ASSERT_TRUE(textures.Get("p0.svg", 40, 40, Ask::Exactly).exact);
                ASSERT_TRUE(textures.Get("p" + std::to_string(i) + ".svg", 40, 40, Ask::Exactly).exact);
                EXPECT_LE(textures.HeldBytes(), budget + picture) << "picture " << i;
                textures.EndFrame();
                made = textures.RasterCount();
            }
        EXPECT_EQ(made, size_t(Pictures)) << "each made once";
        // The one shown throughout is still there; the first ones scrolled past are not.
        EXPECT_TRUE(textures.Get("p0.svg", 40, 40, Ask::Soon).exact);
        EXPECT_EQ(textures.RasterCount(), made);
        EXPECT_TRUE(textures.Get("p1.svg", 40, 40, Ask::Exactly).exact);
        EXPECT_EQ(textures.RasterCount(), made + 1) << "the longest gone was let go and made again";
        EXPECT_TRUE(textures.Get("p" + std::to_string(Pictures - 2) + ".svg", 40, 40, Ask::Soon).exact) << "one gone a moment ago stays";
        EXPECT_EQ(textures.RasterCount(), made + 1);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
    fs::remove_all(dir);
}

TEST(UnseenPicturesTest, TheSizeAGlideCameFromGoesAtOnceWhenTheSizeMadeForItsEndStandsIn)
{
    const std::string dir = TestSupport::MakeTempDir();
    fs::create_directories(dir + "/content");
    std::ofstream(dir + "/content/hat.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                                               R"(<circle cx="20" cy="20" r="18" fill="#cc3366"/></svg>)";
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr);
    {
        using Ask = Platform::TextureCache::Ask;
        Platform::TextureCache textures(renderer, dir + "/content", "", 1);
        ASSERT_TRUE(textures.Get("hat.svg", 40, 40, Ask::Exactly).exact);
        textures.EndFrame();
        // The camera closes in: each frame draws a little larger, and the size where it ends
        // is made ahead.
        textures.Prefetch("hat.svg", 60, 60);
        EXPECT_TRUE(textures.Get("hat.svg", 42, 42, Ask::InPassing).picture);
        textures.EndFrame();
        textures.Pool().WaitUntilIdle();
        // The next frame takes it in, and draws from it rather than from the size it came from.
        textures.Prefetch("hat.svg", 60, 60);
        EXPECT_TRUE(textures.Get("hat.svg", 44, 44, Ask::InPassing).picture);
        EXPECT_EQ(textures.HeldBytes(), size_t(60 * 60 * 4)) << "only the size the glide ends at is held";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
    fs::remove_all(dir);
}

} // namespace unseen_pictures_test
} // namespace
