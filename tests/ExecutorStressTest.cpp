/*
 * Checks which work a MainThreadExecutor runs, in what order, and what it drops or refuses. The
 * tests post callables, some tied to an owner through a Ref, then call Drain on the thread that
 * created the executor and compare what ran with what was posted. The first test does this under
 * load from eight threads; the others use small fixed cases, two of them as tables fed through one
 * shared body. Posted work writes to the test's locals by reference, so those locals must outlive
 * the last drain that can run it.
 */
#include "platform/runtime/MainThreadExecutor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Log.h"

namespace {

using Platform::LogLevel;
using Platform::MainThreadExecutor;
using Platform::Object;
using Platform::Ref;

// Adds nothing to Object: the tests need only its identity, through Ref and Id(), and a lifetime
// they can end by resetting a unique_ptr.
class Owner : public Object {};

TEST(MainThreadExecutorTest, WorkFromManyThreadsRunsOnceOnTheFrameThreadInPostingOrder)
{
    constexpr int kProducers = 8;
    constexpr int kItems = 20000;
    // Producers 0-3 post unowned work, 4-5 for an owner that lives throughout, 6-7 for an
    // owner the frame thread destroys part way.
    auto isDoomed = [](int producer) { return producer >= 6; };

    MainThreadExecutor executor;
    const std::thread::id frameThread = std::this_thread::get_id();
    auto alive = std::make_unique<Owner>();
    auto doomed = std::make_unique<Owner>();
    const Ref<Object> aliveRef = alive.get();
    const Ref<Object> doomedRef = doomed.get();

    // Written only by work; if work ran elsewhere, ThreadSanitizer reports the race too.
    std::vector<std::vector<int>> ran(kProducers);
    // A plain bool is enough: the drain loop writes it and posted work reads it, both on the frame
    // thread. It is set after the owner is reset, so work that sees it true ran too late.
    bool doomedGone = false;
    int ranAfterOwnerGone = 0;
    std::atomic<int> offFrameThread{0};
    std::atomic<int> producersDone{0};
    // Holds the producers back until all of them exist, so that their posts overlap instead of
    // running one thread after another.
    std::atomic<bool> start{false};

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            while (!start.load()) std::this_thread::yield();
            for (int i = 0; i < kItems; ++i) {
                // The producer number and item are copied because both loop variables have moved
                // on or gone by the time the work runs; everything else is reached by reference.
                auto work = [&, p, i] {
                    if (std::this_thread::get_id() != frameThread) ++offFrameThread;
                    if (isDoomed(p) && doomedGone) ++ranAfterOwnerGone;
                    ran[p].push_back(i);
                };
                if (p < 4)
                    executor.Post(work);
                else
                    executor.Post(isDoomed(p) ? doomedRef : aliveRef, work);
            }
            // Counted only after this producer's last Post, so a frame thread that reads 8 knows
            // all the work is already queued.
            producersDone.fetch_add(1);
        });
    }
    start.store(true);

    size_t totalRan = 0;
    for (;;) {
        // Checked before draining: once every producer has finished, this drain sees all.
        bool finished = producersDone.load() == kProducers;
        totalRan += executor.Drain();
        // Waits until producer 6 has run at least one item, so the owner dies between two drains
        // with some of its work done and, usually, more still to come.
        if (!doomedGone && !ran[6].empty()) {
            doomed.reset();
            doomedGone = true;
        }
        if (finished) break;
        std::this_thread::yield();
    }
    for (auto& producer : producers) producer.join();

    EXPECT_EQ(offFrameThread.load(), 0);
    EXPECT_EQ(ranAfterOwnerGone, 0);
    // Work whose owner died must leave the queue too; if it were skipped but kept, it would show
    // up here.
    EXPECT_EQ(executor.Pending(), 0u);
    EXPECT_EQ(executor.Drain(), 0u);
    size_t recorded = 0;
    for (int p = 0; p < kProducers; ++p) {
        SCOPED_TRACE("producer " + std::to_string(p));
        recorded += ran[p].size();
        // Owned work stops once its owner dies, so the doomed producers ran a prefix.
        if (!isDoomed(p)) {
            EXPECT_EQ(ran[p].size(), size_t(kItems));
        }
        // Item i must sit at index i. A lost, repeated or reordered item breaks this: 0, 1, 3
        // fails at index 2. For the doomed producers the same test shows that nothing was skipped
        // before the cut.
        for (size_t i = 0; i < ran[p].size(); ++i) {
            if (ran[p][i] != int(i)) {
                ADD_FAILURE() << "item " << i << " was " << ran[p][i];
                // One missing item shifts all later ones, so going on could report thousands of
                // failures for one cause.
                break;
            }
        }
    }
    // Both sides leave out work dropped for a dead owner, so Drain's return value must count work
    // that ran, not work taken off the queue.
    EXPECT_EQ(totalRan, recorded);
}

// A drain takes what was queued when it began. Work that keeps posting more therefore cannot hold
// the frame thread in one endless drain.
TEST(MainThreadExecutorTest, WorkPostedDuringADrainWaitsForTheNextOne)
{
    MainThreadExecutor executor;
    std::vector<std::string> ran;
    executor.Post([&] {
        ran.push_back("a");
        executor.Post([&] { ran.push_back("posted by a"); });
    });
    executor.Post([&] {
        ran.push_back("b");
        // The join happens inside running work, so Post on the other thread must complete while
        // Drain is still active. If Drain held the queue's lock while running work, this would
        // deadlock.
        std::thread other([&] { executor.Post([&] { ran.push_back("posted from a thread during b"); }); });
        other.join();
    });
    executor.Post([&] { ran.push_back("c"); });

    EXPECT_EQ(executor.Drain(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(executor.Pending(), 2u);

    EXPECT_EQ(executor.Drain(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "posted by a", "posted from a thread during b"}));
    EXPECT_EQ(executor.Drain(), 0u);
}

TEST(MainThreadExecutorTest, WorkRunsOnlyWhileItsOwnerLives)
{
    using Probe = std::function<void()>;
    struct Case {
        const char* name;
        // Posts `probe` and decides the owner's fate before the drain.
        std::function<void(MainThreadExecutor&, std::unique_ptr<Owner>& owner, const Probe& probe)> arrange;
        bool probeRuns;
    };
    const std::vector<Case> cases = {
        {"owner alive",
         [](MainThreadExecutor& ex, std::unique_ptr<Owner>& owner, const Probe& probe) {
             ex.Post(Ref<Object>(owner.get()), probe);
         },
         true},
        {"owner destroyed before the drain",
         [](MainThreadExecutor& ex, std::unique_ptr<Owner>& owner, const Probe& probe) {
             ex.Post(Ref<Object>(owner.get()), probe);
             owner.reset();
         },
         false},
        // A new object in the old slot must not pass for the dead owner.
        {"owner destroyed and its slot reused",
         [](MainThreadExecutor& ex, std::unique_ptr<Owner>& owner, const Probe& probe) {
             // Read before the reset, while the owner still exists, to compare with the
             // replacement's index below.
             uint32_t index = owner->Id().index;
             ex.Post(Ref<Object>(owner.get()), probe);
             owner.reset();
             owner = std::make_unique<Owner>();
             EXPECT_EQ(owner->Id().index, index) << "slot not reused, case proves nothing";
         },
         false},
        {"owner destroyed by earlier work in the same drain",
         [](MainThreadExecutor& ex, std::unique_ptr<Owner>& owner, const Probe& probe) {
             Ref<Object> ref = owner.get();
             // The owner is alive when the drain starts and dies during it, so a single liveness
             // check at the start would not do; it has to come right before each work. The lambda
             // holds a reference to the test's own unique_ptr, which outlives the drain.
             ex.Post(ref, [&owner] { owner.reset(); });
             ex.Post(ref, probe);
         },
         false},
        {"posted from another thread, owner destroyed before the drain",
         [](MainThreadExecutor& ex, std::unique_ptr<Owner>& owner, const Probe& probe) {
             Ref<Object> ref = owner.get();
             // The Ref is made on the frame thread and only copied or read on the other one. The
             // immediate join keeps both captured references valid and puts the post before the
             // reset.
             std::thread([&] { ex.Post(ref, probe); }).join();
             owner.reset();
         },
         false},
        {"unowned work, unrelated object destroyed",
         [](MainThreadExecutor& ex, std::unique_ptr<Owner>& owner, const Probe& probe) {
             ex.Post(probe);
             owner.reset();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainThreadExecutor executor;
        auto owner = std::make_unique<Owner>();
        bool probeRan = false;
        c.arrange(executor, owner, [&probeRan] { probeRan = true; });
        executor.Drain();
        EXPECT_EQ(probeRan, c.probeRuns);
        // Holds for cases where the probe did not run as well: dropped work is removed, not left
        // for a later drain.
        EXPECT_EQ(executor.Pending(), 0u);
    }
}

// Misuse from inside work or from the wrong thread is refused in every build, and no work
// runs twice or after it was freed, however the drain ends.
TEST(MainThreadExecutorTest, MisuseIsRefusedAndEveryWorkRunsExactlyOnce)
{
    struct Case {
        const char* name;
        // The middle work of three; gets the executor and a count of its own runs.
        std::function<void(MainThreadExecutor&, int& runs)> middle;
        bool drainFromAnotherThreadFirst;
        LogLevel expectedLevel;
        const char* expectedText;
    };
    const std::vector<Case> cases = {
        {"work throws a std::exception",
         [](MainThreadExecutor&, int& runs) {
             ++runs;
             throw std::runtime_error("ad callback failed");
         },
         false, LogLevel::Exception, "ad callback failed"},
        {"work throws something else",
         [](MainThreadExecutor&, int& runs) {
             ++runs;
             // An int has no what(), so the log line must carry a fixed text of its own.
             throw 42;
         },
         false, LogLevel::Exception, "posted work threw"},
        {"work drains again",
         [](MainThreadExecutor& ex, int& runs) {
             ++runs;
             EXPECT_EQ(ex.Drain(), 0u);
         },
         false, LogLevel::Error, "Drain called from posted work"},
        // Posting grows the queue that a nested drain would swap in and walk freed memory of.
        {"work posts more and drains again",
         [](MainThreadExecutor& ex, int& runs) {
             ++runs;
             // These 64 land in the next batch, which is why the outer drain below still returns
             // 3; the first extra round after it runs them.
             for (int i = 0; i < 64; ++i) ex.Post([] {});
             EXPECT_EQ(ex.Drain(), 0u);
         },
         false, LogLevel::Error, "Drain called from posted work"},
        {"a drain from another thread", [](MainThreadExecutor&, int& runs) { ++runs; }, true, LogLevel::Error,
         "off the frame thread"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<LogLevel, std::string>> lines;
        Platform::Log::SetStandardErrorEnabled(false);
        int sink = Platform::Log::AddSink([&](LogLevel level, const std::string& text) { lines.emplace_back(level, text); });

        MainThreadExecutor executor;
        int before = 0, middle = 0, after = 0;
        executor.Post([&] { ++before; });
        executor.Post([&] { c.middle(executor, middle); });
        executor.Post([&] { ++after; });
        if (c.drainFromAnotherThreadFirst) {
            // Starts at a value the refused drain cannot return, so a 0 afterwards must have come
            // from Drain.
            size_t ranThere = 99;
            std::thread([&] { ranThere = executor.Drain(); }).join();
            EXPECT_EQ(ranThere, 0u);
            EXPECT_EQ(before + middle + after, 0);
        }
        size_t ran = 0;
        // The exception has to stop inside Drain, and work that threw still counts as run: 3, not
        // 2. The work behind it must run as well.
        EXPECT_NO_THROW(ran = executor.Drain());
        EXPECT_EQ(ran, 3u);
        // Further rounds show that the executor still works after the misuse, and give any
        // leftover of the first batch a chance to run again, which the counts of 1 would expose.
        for (int i = 0; i < 3; ++i) {
            executor.Post([] {});
            executor.Drain();
        }
        EXPECT_EQ(before, 1);
        EXPECT_EQ(middle, 1);
        EXPECT_EQ(after, 1);

        // Must come before the ASSERT, which returns from the test on failure: the sink refers to
        // this iteration's vector, and standard error would stay switched off for later tests.
        Platform::Log::RemoveSink(sink);
        Platform::Log::SetStandardErrorEnabled(true);
        // An ASSERT rather than an EXPECT, because the next lines read element 0.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, c.expectedLevel);
        EXPECT_NE(lines[0].second.find(c.expectedText), std::string::npos) << lines[0].second;
    }
}

} // namespace
