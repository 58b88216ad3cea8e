// A picture whose drawn size keeps moving (a twinkling star) is scaled from the raster there,
// not made anew at every size it holds for a frame or two; once its size holds, it is made.
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "platform/backends/sdl/SdlDrawList.h"
#include "platform/backends/sdl/SdlTextures.h"

namespace {
namespace moving_size_test {

namespace fs = std::filesystem;

TEST(MovingSizeTest, ATwinklingPictureIsScaledUntilItsSizeHolds)
{
    const std::string dir = TestSupport::MakeTempDir();
    fs::create_directories(dir + "/content");
    std::ofstream(dir + "/content/star.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                                                R"(<circle cx="20" cy="20" r="18" fill="#ffcc00"/></svg>)";
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr);
    {
        using Ask = Platform::TextureCache::Ask;
        Platform::TextureCache textures(renderer, dir + "/content", "", 1);
        auto frame = [&](int size) {
            const Platform::PictureView view = textures.Get("star.svg", size, size, Ask::Soon);
            EXPECT_TRUE(view.picture) << size;
            textures.EndFrame();
            textures.Pool().WaitUntilIdle(); // whatever was started is done by the next frame
            return view;
        };
        ASSERT_TRUE(frame(30).exact);
        const size_t made = textures.RasterCount();
        // Up and down, turning where a size holds for two frames, three times over.
        const int twinkle[] = {29, 28, 27, 27, 26, 25, 25, 26, 27, 28, 28, 29, 30, 31, 31, 30};
        for (int round = 0; round < 3; ++round)
            for (int size : twinkle) frame(size);
        EXPECT_EQ(textures.RasterCount(), made) << "a size held at a turn was made";
        // It stops at 24: still scaled a while, with frames asked for meanwhile (a finished
        // picture wakes the loop itself), then made.
        bool settled = false;
        for (int i = 0; i < 40 && !settled; ++i) {
            settled = frame(24).exact;
            EXPECT_TRUE(i >= 10 || textures.Settling()) << i;
        }
        EXPECT_TRUE(settled);
        EXPECT_EQ(textures.RasterCount(), made + 1);
        frame(24);
        EXPECT_FALSE(textures.Settling());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
    fs::remove_all(dir);
}

} // namespace moving_size_test
} // namespace
