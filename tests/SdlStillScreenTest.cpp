// A window with nothing moving draws nothing: the frame loop sleeps until input, posted work,
// a finished picture or the next thing due, and game time still keeps its meaning.
#include <cstdlib>

#include "TestSupport.h"
#include "platform/backends/sdl/SdlBackend.h"

namespace {

struct Sample {
    double time;
    size_t presents;
};

class SdlStillScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        dir = TestSupport::MakeTempDir();
    }
    // Plays the screen scene in a window, with the replay `script`, noting every frame.
    std::vector<Sample> Play(const std::string& script, const std::string& scene = DRESSUP_TEST_DIR "/scenes/screen.json")
    {
        TestSupport::WriteFile(dir + "/replay.txt", script);
        Platform::SdlBackendSettings settings;
        settings.contentDir = DRESSUP_CONTENT_DIR;
        settings.cacheDir = dir + "/cache";
        auto backend = std::make_unique<Platform::SdlBackend>(settings);
        EXPECT_EQ(backend->Error(), "");
        Platform::SdlBackend& window = *backend;
        DressUpApp::Options options;
        options.dataDir = dir + "/data";
        options.scene = scene;
        options.replay = dir + "/replay.txt";
        DressUpApp::GameApp game(options, std::move(backend));
        window.Attach(game.World());
        window.ShowOverlay(game.AdScreen());
        EXPECT_TRUE(game.LoadScene()) << game.Error();
        std::vector<Sample> samples;
        game.afterFrame = [&](const Platform::World& w) { samples.push_back({w.time.time, window.PresentCount()}); };
        EXPECT_TRUE(game.Run()) << game.Error();
        return samples;
    }
    std::string dir;
};

TEST_F(SdlStillScreenTest, AStillScreenIsNeitherDrawnNorPresentedAndItsClockStillRuns)
{
    // The opening settles in the first two seconds; then three seconds of nothing.
    std::vector<Sample> samples = Play("until 2s\nuntil 5s\n");
    ASSERT_FALSE(samples.empty());
    EXPECT_GE(samples.back().time, 5.0) << "the replay's clock came, through the sleep";
    size_t presentsAt2 = 0, framesAfter2 = 0;
    for (const Sample& s : samples) {
        if (s.time < 2) presentsAt2 = s.presents;
        else ++framesAfter2;
    }
    EXPECT_GT(presentsAt2, 0u);
    EXPECT_EQ(samples.back().presents, presentsAt2) << "nothing changed after the scene settled";
    // At the display's rate that would be 180 frames; asleep, a few around each wake.
    EXPECT_LT(framesAfter2, 20u);
}

} // namespace
