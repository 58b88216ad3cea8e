// The stand-ins' scheduler fires the same work in the same order whether it has a thread of
// its own (desktop) or fires inside Advance on the frame thread (the browser's page).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/sim/SimAdScheduler.h"

namespace {

using Platform::SimAdScheduler;

class SimAdSchedulerModes : public ::testing::TestWithParam<bool> {};

TEST_P(SimAdSchedulerModes, FiresDueWorkInOrderOnlyInAdvanceIncludingWorkThatWorkSchedules)
{
    SimAdScheduler scheduler(GetParam());
    std::vector<std::string> fired; // written by the firing thread while Advance waits
    std::vector<std::thread::id> threads;
    auto note = [&](std::string what) {
        return [&, what] {
            fired.push_back(what);
            threads.push_back(std::this_thread::get_id());
        };
    };
    scheduler.At(2, note("b at 2"));
    scheduler.At(1, note("a at 1"));
    scheduler.At(2, note("c at 2"));
    scheduler.At(1, [&] {
        fired.push_back("d at 1");
        // Already due: fires in the same Advance.
        scheduler.At(0.5, note("e scheduled by d"));
    });
    EXPECT_TRUE(fired.empty()) << "nothing fires outside Advance";
    EXPECT_EQ(scheduler.NextDue(), 1);

    scheduler.Advance(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"a at 1", "d at 1", "e scheduled by d"}));
    EXPECT_EQ(scheduler.PendingCount(), 2u);

    scheduler.Advance(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"a at 1", "d at 1", "e scheduled by d", "b at 2", "c at 2"}));
    EXPECT_EQ(scheduler.PendingCount(), 0u);
    for (std::thread::id id : threads) EXPECT_EQ(id, scheduler.ThreadId());
    EXPECT_EQ(scheduler.ThreadId() == std::this_thread::get_id(), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(, SimAdSchedulerModes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("OwnThread") : std::string("FrameThread"); });

} // namespace
