// The picture workers under load: small pictures and large ones drawn in bands by several
// workers at once, taken in while others are still drawn, and a pool let go mid-work. Built
// alone under ThreadSanitizer by the test command as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/backends/sdl/SdlRasterPool.h"

namespace {

using Platform::RasterJob;
using Platform::RasterPool;

const std::string Drawing = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)svg"
                            R"svg(<rect width="40" height="20" fill="#204080"/><circle cx="20" cy="10" r="8" fill="#ffcc00"/></svg>)svg";

std::shared_ptr<RasterJob> Job(int w, int h, bool hurry)
{
    auto job = std::make_shared<RasterJob>();
    job->svg = std::make_shared<std::string>(Drawing);
    job->contentHash = Platform::ContentHash(Drawing.data(), Drawing.size());
    job->width = w;
    job->height = h;
    job->hurry = hurry;
    job->owner = std::to_string(w) + "x" + std::to_string(h);
    return job;
}

uint32_t At(const SDL_Surface& s, int x, int y) { return static_cast<const uint32_t*>(s.pixels)[size_t(y) * size_t(s.pitch) / 4 + size_t(x)]; }

TEST(RasterStressTest, ManyPicturesLargeAndSmallAreEachTakenInOnceAndWhole)
{
    RasterPool pool("", 4);
    std::vector<std::shared_ptr<RasterJob>> jobs;
    size_t large = 0;
    for (int i = 0; i < 48; ++i) {
        const bool big = i % 6 == 0;
        large += big;
        jobs.push_back(big ? Job(1200, 600, true) : Job(40 + 2 * i, 20 + i, false));
        pool.Submit(jobs.back());
    }
    // Taken in as they come, waiting for the last one meanwhile, the way a frame does.
    std::vector<std::shared_ptr<RasterJob>> done, taken;
    while (taken.size() < jobs.size()) {
        // One not taken yet: a job taken returns at once.
        auto waiting = std::find_if(jobs.begin(), jobs.end(), [&](const auto& j) { return std::find(taken.begin(), taken.end(), j) == taken.end(); });
        pool.WaitForAny(**waiting);
        pool.TakeDone(done);
        taken.insert(taken.end(), done.begin(), done.end());
    }
    pool.WaitUntilIdle();
    pool.TakeDone(done);
    EXPECT_TRUE(done.empty()) << "each job is handed over once";
    EXPECT_EQ(pool.BandedCount(), large);
    EXPECT_EQ(pool.RasterisedCount(), jobs.size());
    for (const auto& job : jobs) {
        SCOPED_TRACE(job->owner);
        ASSERT_TRUE(job->done.load());
        ASSERT_TRUE(job->surface) << job->error;
        ASSERT_EQ(job->surface->w, job->width);
        ASSERT_EQ(job->surface->h, job->height);
        // Every band is there: the circle's centre, a corner, and the last row.
        const SDL_Surface& s = *job->surface;
        EXPECT_EQ(At(s, s.w / 2, s.h / 2), 0xffffcc00u);
        EXPECT_EQ(At(s, 1, 1), 0xff204080u);
        EXPECT_EQ(At(s, 1, s.h - 1) >> 24, 0xffu);
    }
}

TEST(RasterStressTest, WaitingForTheQueueWithoutTakingThePicturesInStillEnds)
{
    // Three pictures of almost 5 MB: done and not taken, two already fill the workers' limit.
    RasterPool pool("", 2);
    std::vector<std::shared_ptr<RasterJob>> jobs;
    for (int i = 0; i < 3; ++i) {
        jobs.push_back(Job(1200, 1000 + i, false));
        pool.Submit(jobs.back());
    }
    pool.Wait(*jobs.back());
    pool.WaitUntilIdle();
    for (const auto& job : jobs) EXPECT_TRUE(job->done.load() && job->surface) << job->owner;
}

TEST(RasterStressTest, APoolLetGoWhileBandsAreDrawnStopsCleanly)
{
    for (int round = 0; round < 4; ++round) {
        RasterPool pool("", 4);
        std::vector<std::shared_ptr<RasterJob>> jobs;
        for (int i = 0; i < 6; ++i) {
            jobs.push_back(Job(1200 + 40 * i, 600 + 20 * i, true));
            pool.Submit(jobs.back());
        }
        pool.WaitForAny(*jobs.front());
        // The rest goes unfinished with the pool; what was started is finished first.
    }
    // Let go while the one worker started so far is about to start others for its bands.
    // The moment of letting go moves through the few hundred microseconds before that.
    for (int round = 0; round < 30; ++round) {
        RasterPool pool("", 8);
        pool.Submit(Job(1100, 550, true));
        std::this_thread::sleep_for(std::chrono::microseconds(round * 15));
    }
}

} // namespace
