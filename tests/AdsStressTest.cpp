// A thousand rewarded cycles with the primary stand-in reporting from its own thread while
// frames run. Built alone under ThreadSanitizer by the test command as well.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/primary/CarefulRewardAdmobAds.h"

namespace {

TEST(AdsStressTest, AThousandRewardedCyclesReportOnlyToTheFrameThread)
{
    Platform::SimAdsProfile p = TestSupport::QuickProfile();
    p.primary.initDelay = 0;
    p.primary.rewarded.loadDelay = 0;
    p.primary.rewarded.length = 0.1;
    p.fallback.initDelay.reset();
    TestSupport::AdsGame g(p);
    int rewards = 0;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        CarefulRewardAdmobAds* ads = CarefulRewardAdmobAds::Instance(g.world());
        ASSERT_TRUE(g.RunUntil([&] { return ads->IsReadyToShow(); }, 5)) << "cycle " << cycle;
        ads->Show([&] { ++rewards; });
        ASSERT_TRUE(g.RunUntil([&] { return rewards == cycle + 1; }, 5)) << "cycle " << cycle;
    }
    g.Seconds(1);
    EXPECT_EQ(rewards, 1000);
    for (const auto& line : g.Log()) ASSERT_EQ(line.thread, g.frameThread) << line.text;
    for (auto id : g.primary().CallerThreads()) EXPECT_EQ(id, g.frameThread);
}

} // namespace
