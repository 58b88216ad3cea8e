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
// Rows of the 720x1280 window: the item panel sits on the banner strip at the bottom.
constexpr int BannerTop = 1280 - 112;
constexpr int ItemPanelTop = 960, ItemPanelBottom = BannerTop;
constexpr uint32_t DiagnosticsBox = 0xfffafc;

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
    int Count(int x0, int y0, int x1, int y1, uint32_t rgb, int tolerance = 16) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Near(shot.At(x, y), rgb, tolerance);
        return n;
    }
};

class SdlAdsEndToEndTest : public ::testing::Test {
protected:
    std::string dir = TestSupport::MakeTempDir();
    int runs = 0;
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    struct Play {
        std::string data;   // the data folder: the same name is the same player after a restart
        std::string replay; // in tests/replays
        std::string args = "--ads '" DRESSUP_TEST_DIR "/ads/quick.json'";
    };

    // The plays run side by side: the advertising pauses are real seconds in the window.
    std::vector<WindowRun> DressupAll(const std::vector<Play>& plays)
    {
        std::string command, names[8];
        for (size_t i = 0; i < plays.size() && i < 8; ++i) {
            const Play& p = plays[i];
            names[i] = dir + "/run" + std::to_string(runs++);
            const std::string& name = names[i];
            command += "(env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy XDG_CACHE_HOME='" + dir + "/cache' '" DRESSUP_BINARY "' " + p.args +
                       " --data-dir '" + dir + "/" + p.data + "' --dump-state '" + name + ".json' --replay '" DRESSUP_TEST_DIR "/replays/" +
                       p.replay + "' --screenshot '" + name + ".png' 2>'" + name + ".err' >/dev/null; echo $? >'" + name + ".rc') & ";
        }
        std::system((command + "wait").c_str());
        std::vector<WindowRun> out;
        for (size_t i = 0; i < plays.size() && i < 8; ++i) {
            const std::string& name = names[i];
            WindowRun run;
            std::string rc = TestSupport::ReadFile(name + ".rc");
            run.exitCode = rc.empty() ? -1 : std::atoi(rc.c_str());
            run.err = TestSupport::ReadFile(name + ".err");
            if (run.exitCode == 0) {
                run.dump = nlohmann::json::parse(TestSupport::ReadFile(name + ".json"));
                std::string error;
                EXPECT_TRUE(Platform::ReadImage(name + ".png", run.shot, error)) << error;
            }
            out.push_back(std::move(run));
        }
        return out;
    }
    WindowRun Dressup(const std::string& data, const std::string& replay) { return DressupAll({{data, replay}})[0]; }
};

TEST_F(SdlAdsEndToEndTest, ALockedItemIsUnlockedByWatchingAVideo)
{
    // The panel as it is before: two locked dresses in view, each with its badge.
    WindowRun before = Dressup("before", "scroll_items.txt");
    ASSERT_EQ(before.exitCode, 0) << before.err;
    const int badgesBefore = before.Count(0, ItemPanelTop, 720, ItemPanelBottom, LockPurple);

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
    const int badgesAfter = unlocked.Count(0, ItemPanelTop, 720, ItemPanelBottom, LockPurple);
    EXPECT_LT(badgesAfter, badgesBefore * 3 / 4) << "one badge fewer";
    EXPECT_GT(badgesAfter, badgesBefore / 4) << "the other locked dress keeps its badge";

    // After a restart the store still has it, and the panel shows it unlocked.
    WindowRun restarted = Dressup("player", "scroll_items.txt");
    ASSERT_EQ(restarted.exitCode, 0) << restarted.err;
    EXPECT_EQ(restarted.dump["settings"]["LockIcon3Group0number_doll0"], 1);
    EXPECT_FALSE((*restarted.Object("BtnItem3/LockIcon3"))["active"]);
    EXPECT_TRUE((*restarted.Object("BtnItem4/LockIcon4"))["active"]);
    EXPECT_NEAR(restarted.Count(0, ItemPanelTop, 720, ItemPanelBottom, LockPurple), badgesAfter, badgesBefore / 8);
}

TEST_F(SdlAdsEndToEndTest, AResetAfterTheFirstHalfMinuteShowsAnInterstitialAndTheBannerLeavesTheItemsUncovered)
{
    const std::string fast = "--ads fast --platform android";
    std::vector<WindowRun> runs = DressupAll({{"card", "interstitial_after_reset.txt", fast},
                                              {"closed", "interstitial_closed.txt", fast},
                                              {"diagnostics", "hidden_clicks.txt"}});
    const WindowRun& card = runs[0];
    const WindowRun& closed = runs[1];
    ASSERT_EQ(card.exitCode, 0) << card.err;
    ASSERT_EQ(closed.exitCode, 0) << closed.err;

    // The card of the primary network's interstitial covers the game, close button top right.
    const auto& screen = card.dump["advertising"]["screen"];
    EXPECT_TRUE(screen["showing"]);
    EXPECT_EQ(screen["network"], "AdMob");
    EXPECT_EQ(screen["kind"], "Interstitial");
    EXPECT_TRUE(card.dump["advertising"]["primaryInterstitial"]["isShowing"]);
    // At the reset, once the game's clock had passed 31 s.
    EXPECT_GE(card.dump["advertising"]["primaryInterstitial"]["timestampLastInterstitialShown"].get<double>(), 31);
    EXPECT_TRUE(Near(card.shot.At(20, 640), CardBackground));
    EXPECT_TRUE(Near(card.shot.At(100, 360), LockPurple)) << "the card's header";
    EXPECT_GT(card.Count(626, 21, 698, 93, 0xffffff), 2000) << "the close button";
    EXPECT_GT(card.Count(0, BannerTop, 720, 1280, CardBackground), 720 * 100) << "the card covers the banner too";

    // Closed: the game again, the next interstitial loading, and the banner in its strip under
    // the item panel.
    EXPECT_FALSE(closed.dump["advertising"]["screen"]["showing"]);
    EXPECT_NE(closed.err.find("[info] AdMob Interstitial OnAdClosed\n[info] Preloading AdMob Interstitial"), std::string::npos);
    EXPECT_FALSE(Near(closed.shot.At(20, 640), CardBackground));
    const auto& banner = closed.dump["advertising"]["screen"]["banners"][0];
    EXPECT_EQ(banner["network"], "AdMob");
    EXPECT_TRUE(banner["visible"]);
    EXPECT_EQ(banner["width"], 720);
    EXPECT_EQ(banner["height"], 1280 - BannerTop);
    EXPECT_EQ(closed.dump["advertising"]["primaryBanner"]["size"], nlohmann::json::array({360, 56}));
    EXPECT_GT(closed.Count(0, BannerTop + 3, 720, 1277, 0xffffff), 720 * 106 * 8 / 10) << "the banner fills its strip";
    EXPECT_LT(closed.Count(0, BannerTop - 12, 720, BannerTop, 0xffffff), 720 * 12 / 4) << "and ends there";

    // The hidden corner: three presses in the first run, three after a restart; the sixth
    // opens the diagnostics over the game, with the live state in colour.
    const WindowRun& counted = runs[2];
    ASSERT_EQ(counted.exitCode, 0) << counted.err;
    EXPECT_EQ(counted.dump["settings"]["hiddenPlaceClicks"], 3);
    EXPECT_FALSE(counted.dump["advertising"]["diagnostics"]["shown"]);
    WindowRun opened = Dressup("diagnostics", "hidden_clicks.txt");
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(opened.dump["settings"]["hiddenPlaceClicks"], 5);
    EXPECT_TRUE(opened.dump["advertising"]["diagnostics"]["shown"]);
    const std::string line = opened.dump["advertising"]["diagnostics"]["line"];
    EXPECT_EQ(line.rfind("init:Finish(", 0), 0u) << line;
    EXPECT_NE(line.find(", ad:<color=green>true</color>, ld:<color=green>true</color>, rq, l, "), std::string::npos) << line;
    EXPECT_GT(opened.Count(160, 340, 560, 425, DiagnosticsBox, 12), 25000) << "the light box over the doll's head";
    EXPECT_GT(opened.Count(150, 250, 570, 430, 0x008000, 40), 100) << "true in green";
    EXPECT_LT(counted.Count(150, 250, 570, 430, 0x008000, 40), 10) << "no green before it opens";
}

} // namespace
