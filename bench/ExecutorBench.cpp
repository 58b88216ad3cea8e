// Work posted from SDK-like threads and drained by the frame thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/runtime/MainThreadExecutor.h"

namespace {

// The benchmark's thread drains while the four others still post, so both sides compete for the
// executor; a round ends once 200,000 tasks have run.
void BM_ExecutorPostFromFourThreadsAndDrain(benchmark::State& state)
{
    const int perThread = 50000;
    for (auto _ : state) {
        Platform::MainThreadExecutor executor;
        std::atomic<int> ran{0};
        std::vector<std::thread> producers;
        for (int t = 0; t < 4; ++t)
            producers.emplace_back([&] {
                for (int i = 0; i < perThread; ++i) executor.Post([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
            });
        while (ran.load(std::memory_order_relaxed) < 4 * perThread) executor.Drain();
        // A producer may still be returning from its last Post when its task has run, so the
        // threads must end before the executor goes.
        for (auto& p : producers) p.join();
    }
    state.counters["posts_per_second"] =
        benchmark::Counter(double(state.iterations()) * 4 * perThread, benchmark::Counter::kIsRate);
}
// Real time also makes posts_per_second a rate by the clock, not by this thread's processor time.
BENCHMARK(BM_ExecutorPostFromFourThreadsAndDrain)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
