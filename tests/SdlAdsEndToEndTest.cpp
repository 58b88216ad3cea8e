// A locked item unlocked by a simulated video in the window: `dressup` runs in SDL's offscreen
// window with a quick advertising profile; a replay presses the lock, agrees, lets the video
// run and closes it. The item is unlocked in the picture, in the dump and, after a restart,
// in the settings file.
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "platform/backends/sdl/ImageFile.h"

namespace {

using Platform::Pixel;
using Platform::PixelImage;

bool Near(Pixel p, uint32_t rgb, int tolerance = 16)
{
    auto close = [&](int have, uint32_t want) { return std::abs(have - int(want & 0xff)) <= tolerance; };
    return close(p.r, rgb >> 16) && close(p.g, rgb >> 8) && close(p.b, rgb);
}

constexpr uint32_t LockPurple = 0x7a4de0; // the padlock of the lock badge, and the ad card's header
constexpr uint32_t CardBackground = 0x2b1840;

struct WindowRun {
    int exitCode = -1;
    std::string err;
    nlohmann::json dump;
    PixelImage shot;

    const nlohmann::json* Object(const std::string& pathEnd) const
    {
        for (const auto& o : dump["objects"]) {
            std::string path = o["path"];
            if (path.size() >= pathEnd.size() && path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
                return &o;
        }
        return nullptr;
    }
    int Count(int x0, int y0, int x1, int y1, uint32_t rgb) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Near(shot.At(x, y), rgb);
        return n;
    }
};

class SdlAdsEndToEndTest : public ::testing::Test {
protected:
    std::string dir = TestSupport::MakeTempDir();
    int runs = 0;
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // `data` names the data folder: the same name is the same player after a restart.
    WindowRun Dressup(const std::string& data, const std::string& replay)
    {
        std::string name = dir + "/run" + std::to_string(runs++);
        std::string command = "env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy '" DRESSUP_BINARY
                              "' --ads '" DRESSUP_TEST_DIR "/ads/quick.json' --data-dir '" + dir + "/" + data + "' --dump-state '" + name + ".json' --replay '" DRESSUP_TEST_DIR
                              "/replays/" + replay + "' --screenshot '" + name + ".png' 2>'" + name + ".err' >/dev/null";
        WindowRun run;
        int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = TestSupport::ReadFile(name + ".err");
        if (run.exitCode != 0) return run;
        run.dump = nlohmann::json::parse(TestSupport::ReadFile(name + ".json"));
        std::string error;
        EXPECT_TRUE(Platform::ReadImage(name + ".png", run.shot, error)) << error;
        return run;
    }
};

TEST_F(SdlAdsEndToEndTest, ALockedItemIsUnlockedByWatchingAVideo)
{
    // The panel as it is before: two locked dresses in view, each with its badge.
    WindowRun before = Dressup("before", "scroll_items.txt");
    ASSERT_EQ(before.exitCode, 0) << before.err;
    const int badgesBefore = before.Count(0, 1080, 720, 1280, LockPurple);

    // The video shows over the game as a card with the network's name and a close button.
    WindowRun watching = Dressup("watching", "unlock_open_video.txt");
    ASSERT_EQ(watching.exitCode, 0) << watching.err;
    EXPECT_TRUE(watching.dump["advertising"]["screen"]["showing"]);
    EXPECT_EQ(watching.dump["advertising"]["screen"]["network"], "AdMob");
    EXPECT_TRUE(Near(watching.shot.At(20, 640), CardBackground));
    EXPECT_TRUE(Near(watching.shot.At(100, 360), LockPurple)) << "the card's header";
    EXPECT_GT(watching.Count(626, 21, 698, 93, 0xffffff), 2000) << "the close button, top right";

    WindowRun unlocked = Dressup("player", "unlock_by_video.txt");
    ASSERT_EQ(unlocked.exitCode, 0) << unlocked.err;
    EXPECT_FALSE(unlocked.dump["advertising"]["screen"]["showing"]);
    EXPECT_EQ(unlocked.dump["settings"]["LockIcon3Group0number_doll0"], 1);
    ASSERT_TRUE(unlocked.Object("BtnItem3/LockIcon3"));
    EXPECT_FALSE((*unlocked.Object("BtnItem3/LockIcon3"))["active"]);
    const int badgesAfter = unlocked.Count(0, 1080, 720, 1280, LockPurple);
    EXPECT_LT(badgesAfter, badgesBefore * 3 / 4) << "one badge fewer";
    EXPECT_GT(badgesAfter, badgesBefore / 4) << "the other locked dress keeps its badge";

    // After a restart the store still has it, and the panel shows it unlocked.
    WindowRun restarted = Dressup("player", "scroll_items.txt");
    ASSERT_EQ(restarted.exitCode, 0) << restarted.err;
    EXPECT_EQ(restarted.dump["settings"]["LockIcon3Group0number_doll0"], 1);
    EXPECT_FALSE((*restarted.Object("BtnItem3/LockIcon3"))["active"]);
    EXPECT_TRUE((*restarted.Object("BtnItem4/LockIcon4"))["active"]);
    EXPECT_NEAR(restarted.Count(0, 1080, 720, 1280, LockPurple), badgesAfter, badgesBefore / 8);
}

} // namespace
