// Frames of the shipped scene in a headless run of the app with both simulated advertising
// networks, next to the steady frame without them (ScreenBench).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchScenes.h"
#include "targets/headless/HeadlessTarget.h"
#include "ads/fallback/OstraAdsIniter.h"
#include "ads/fallback/OstraAdsReward.h"
#include "ads/primary/CarefulRewardAdmobAds.h"
#include "app/GameApp.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/runtime/Log.h"

namespace {

// The primary rewarded ad loaded and its loop stepping every frame, the fallback network
// started beside it with its ads loaded and its banner up. With `nothingFills` neither network
// ever fills, so their loops keep retrying: those frames include the retries' requests.
void FrameWithAdvertising(benchmark::State& state, bool nothingFills)
{
    Platform::Log::SetStandardErrorEnabled(false);
    DressUpApp::Options options;
    options.headless = true;
    char dir[] = "/tmp/dressup-bench-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    options.dataDir = dir;
    options.ads = nothingFills ? "no_fill" : "fast";
    {
        DressUpApp::GameApp app(options, Platform::HeadlessTarget());
        if (!app.Error().empty() || !app.LoadScene()) std::abort();
        Platform::World& world = app.World();
        for (int i = 0; i < 120; ++i) world.RunFrame();
        if (OstraAdsIniter* fallback = OstraAdsIniter::inst(world)) fallback->InitializeAds();
        for (int i = 0; i < 600; ++i) world.RunFrame(); // everything has loaded, or failed at least once
        if (!nothingFills &&
            (!CarefulRewardAdmobAds::Instance(world)->IsReadyToShow() || !OstraAdsReward::Inst(world)->IsReadyToShow()))
            std::abort();
        long before = Bench::Allocations();
        for (auto _ : state) {
            world.input.BeginFrame();
            world.RunFrame();
        }
        state.counters["allocations_per_frame"] = double(Bench::Allocations() - before) / double(state.iterations());
    }
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

void BM_SteadyFrameWithBothNetworks(benchmark::State& state) { FrameWithAdvertising(state, false); }
BENCHMARK(BM_SteadyFrameWithBothNetworks)->Unit(benchmark::kMicrosecond);

void BM_FrameWithBothNetworksRetrying(benchmark::State& state) { FrameWithAdvertising(state, true); }
BENCHMARK(BM_FrameWithBothNetworksRetrying)->Unit(benchmark::kMicrosecond);

} // namespace
