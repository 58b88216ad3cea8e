// When the World next needs a frame: what a window asks before it sleeps through a still screen.
#include <atomic>
#include <cmath>
#include <filesystem>
#include <thread>

#include "TestSupport.h"
#include "targets/headless/HeadlessTarget.h"
#include "platform/replay/Replay.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/ui/Animator.h"

using namespace Platform;

namespace {

constexpr double Never = std::numeric_limits<double>::infinity();

// Waits as told, and says nothing of its own Update (so it asks for every frame) unless quiet.
class Sleeper : public Behaviour {
    PLATFORM_COMPONENT(Sleeper)
public:
    bool quiet = true;
    bool flag = false;
    int steps = 0;
    FrameRoutine Game(double s) { co_await WaitForSeconds{s}; ++steps; }
    FrameRoutine Real(double s) { co_await WaitForSecondsRealtime{s}; ++steps; }
    FrameRoutine Frame() { co_await WaitForNextFrame{}; ++steps; }
    FrameRoutine Until()
    {
        // A condition too large to be kept inside the std::function: freed once, not twice.
        const std::string why = "the flag is up, a reason long enough to live on the heap";
        WaitUntil raised([this, why] { return flag && !why.empty(); });
        co_await raised;
        ++steps;
    }

protected:
    void Update() override {}
    FrameDue NextFrameDue() const override { return quiet ? FrameDue::Never() : Component::NextFrameDue(); }
};

const ClassDescription& Sleeper::Description()
{
    static const ClassDescription d{ClassBuilder<Sleeper, Behaviour>("Sleeper")};
    return d;
}

// A component written before anyone asked: its Update may do anything, every frame.
class Busy : public Behaviour {
    PLATFORM_COMPONENT(Busy)
protected:
    void Update() override {}
};

const ClassDescription& Busy::Description()
{
    static const ClassDescription d{ClassBuilder<Busy, Behaviour>("Busy")};
    return d;
}

class FrameDueTest : public ::testing::Test {
protected:
    World& world() { return game.world(); }
    double In() { return world().NextDue().RealSecondsFrom(world().time); }
    Sleeper& AddSleeper()
    {
        Sleeper& s = world().AddComponent<Sleeper>(world().CreateObject("S"));
        game.Frames(1); // started, and in the frame's walk
        return s;
    }
    TestSupport::Game game;
};

TEST_F(FrameDueTest, RoutinesAreDueByTheirWaitsOnTheirClock)
{
    struct Case {
        const char* what;
        int kind; // 0 game seconds, 1 real seconds, 2 a frame
        double seconds, timeScale, expected;
    } cases[] = {
        {"two game seconds", 0, 2, 1, 2},
        {"two game seconds at half speed take four", 0, 2, 0.5, 4},
        {"game seconds with the clock stopped never come", 0, 2, 0, Never},
        {"two real seconds at half speed", 1, 2, 0.5, 2},
        {"zero game seconds: the next frame", 0, 0, 1, 0},
        {"a frame", 2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::Game fresh;
        World& w = fresh.world();
        Sleeper& s = w.AddComponent<Sleeper>(w.CreateObject("S"));
        fresh.Frames(1);
        w.SetTimeScale(c.timeScale);
        if (c.kind == 0) s.StartRoutine(s.Game(c.seconds));
        if (c.kind == 1) s.StartRoutine(s.Real(c.seconds));
        if (c.kind == 2) s.StartRoutine(s.Frame());
        const double in = w.NextDue().RealSecondsFrom(w.time);
        if (std::isinf(c.expected))
            EXPECT_EQ(in, c.expected);
        else
            EXPECT_NEAR(in, c.expected, 1e-9);
    }
}

TEST_F(FrameDueTest, ARoutineDueInTwoSecondsRunsWhenTheClockSaysSoAfterOneLongFrame)
{
    Sleeper& s = AddSleeper();
    s.StartRoutine(s.Game(2));
    EXPECT_NEAR(In(), 2, 1e-9);
    // A window that slept through it hands the whole sleep to the next frame.
    world().RunFrame(1.5);
    EXPECT_EQ(s.steps, 0);
    EXPECT_NEAR(In(), 0.5, 1e-9);
    world().RunFrame(0.5);
    EXPECT_EQ(s.steps, 1);
    EXPECT_EQ(In(), Never);
}

TEST_F(FrameDueTest, NothingToDoIsNeverAndEachReasonToDrawIsNow)
{
    Sleeper& s = AddSleeper();
    std::string by;
    EXPECT_EQ(world().NextDue(&by).clock, FrameDue::Clock::Never) << by;

    world().executor.Post([] {});
    EXPECT_EQ(In(), 0) << "posted work";
    game.Frames(1);
    EXPECT_EQ(In(), Never);

    world().input.mouseButtonHeld = true;
    EXPECT_EQ(In(), 0) << "a press held down";
    world().input.mouseButtonHeld = false;

    s.quiet = false;
    EXPECT_EQ(In(), 0) << "an Update that says nothing of when it is due";
    s.quiet = true;

    SceneObject& later = world().CreateObject("Later");
    world().AddComponent<Busy>(later);
    EXPECT_EQ(world().NextDue(&by).clock, FrameDue::Clock::Now);
    EXPECT_NE(by.find("start"), std::string::npos) << by;
    game.Frames(1);
    EXPECT_EQ(world().NextDue(&by).clock, FrameDue::Clock::Now);
    EXPECT_NE(by.find("Busy"), std::string::npos) << by;
    later.SetActive(false);
    EXPECT_EQ(In(), Never) << "a hidden component asks for nothing";

    world().Destroy(later);
    EXPECT_EQ(In(), 0) << "an object to destroy";
}

TEST_F(FrameDueTest, AConditionIsLookedAtEveryFrameThatRunsButAsksForNone)
{
    Sleeper& s = AddSleeper();
    s.StartRoutine(s.Until());
    EXPECT_EQ(In(), Never);
    s.flag = true; // as if set by some frame's work; the routine goes on in the next frame
    EXPECT_EQ(s.steps, 0);
    game.Frames(1);
    EXPECT_EQ(s.steps, 1);
    // Even when it holds already, the first look is a frame later, like a wait of a frame.
    s.StartRoutine(s.Until());
    EXPECT_EQ(s.steps, 1);
    game.Frames(1);
    EXPECT_EQ(s.steps, 2);
}

TEST_F(FrameDueTest, AnimationsAreDueWhileTheyMove)
{
    TestSupport::Game g;
    g.Load(R"({"objects":[{"name":"Panel","components":[
        {"type":"Animator","clips":[{"flag":"Open","property":"scale","from":[0,0,1],"to":[1,1,1],"duration":0.5}]}]}]})");
    World& w = g.world();
    g.Frames(2);
    EXPECT_EQ(w.NextDue().RealSecondsFrom(w.time), Never) << "a closed panel at rest";
    w.FindObjectOfType<Animator>()->SetTrue("Open");
    EXPECT_EQ(w.NextDue().RealSecondsFrom(w.time), 0);
    g.Frames(20);
    EXPECT_EQ(w.NextDue().RealSecondsFrom(w.time), 0) << "still opening";
    g.Frames(20);
    EXPECT_EQ(w.NextDue().RealSecondsFrom(w.time), Never) << "open, at rest";
}

TEST_F(FrameDueTest, WorkPostedFromAnotherThreadWakesTheLoop)
{
    std::atomic<int> wakes{0};
    world().executor.SetWake([&] { ++wakes; });
    std::thread sdk([&] { world().executor.Post([] {}); });
    sdk.join();
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_EQ(In(), 0);
    world().executor.SetWake(nullptr);
}

TEST_F(FrameDueTest, AReplayIsDueEveryFrameButWhileItWaitsForTheClock)
{
    Replay replay;
    ASSERT_TRUE(replay.Parse("wait 2\nuntil 3s\nwait 1\n", "r.txt")) << replay.Error();
    World& w = world();
    EXPECT_TRUE(replay.NextDue().IsNow());
    for (int i = 0; i < 3; ++i) {
        replay.Apply(w);
        game.Frames(1);
    }
    FrameDue due = replay.NextDue();
    EXPECT_EQ(due.clock, FrameDue::Clock::Game);
    EXPECT_NEAR(due.RealSecondsFrom(w.time), 3 - w.time.time, 1e-9);
}

// The shipped game, left alone after it starts, comes to rest whatever the advertising
// networks do: nothing asks for frames but what is due at a time (the next track, a report).
TEST(FrameDueShippedScene, TheFirstScreenSettlesWithNothingDueNow)
{
    for (const char* ads : {"phone", "fast", "no_primary", "no_fill", "flaky"}) {
        SCOPED_TRACE(ads);
        const std::string dir = TestSupport::MakeTempDir();
        DressUpApp::ParsedOptions parsed = DressUpApp::ParseOptions({"--headless", "--data-dir", dir, "--ads", ads, "--frames", "1200"});
        ASSERT_EQ(parsed.error, "");
        DressUpApp::GameApp game(parsed.options, Platform::HeadlessTarget());
        ASSERT_TRUE(game.Error().empty() && game.LoadScene() && game.Run()) << game.Error();
        std::string by;
        FrameDue due = game.World().NextDue(&by);
        EXPECT_FALSE(due.IsNow()) << "still asking for every frame: " << by;
        std::filesystem::remove_all(dir);
    }
}

} // namespace
