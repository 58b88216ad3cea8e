// Replay files: what the parser refuses, and references that cannot be found while playing.
#include "TestSupport.h"
#include "platform/replay/Replay.h"

namespace {

// Feeds short scripts to Platform::Replay and checks either the error text it leaves or the keys
// and typed text it puts into a world's input. Parse takes the script and the name that its
// messages start with, and Apply then carries out the commands due in the current frame. Where
// several frames are played, input.BeginFrame comes before each Apply, because the checks rely on
// the last frame's keys and text being gone. Parse, Load and Apply can each fail, and the reason
// is read from Error().
TEST(ReplayTest, BadFilesAreRefusedNamingTheLine)
{
    const std::string hour = std::to_string(Platform::Replay::kMaxFrames);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait 99999999999", "r.txt:1: wait takes the replay past an hour (" + hour + " frames)"},
        {"wait 99999999999999999999999", "r.txt:1: wait needs a number of frames or seconds, not \"99999999999999999999999\""},
        {"wait 1e300s", "r.txt:1: wait takes the replay past an hour (" + hour + " frames)"},
        {"wait 3601s", "r.txt:1: wait takes the replay past an hour (" + hour + " frames)"},
        {"wait " + hour + "\nwait 1", "r.txt:2: wait takes the replay past an hour (" + hour + " frames)"},
        {"wait nans", "r.txt:1: wait needs a number of frames or seconds, not \"nans\""},
        {"wait infs", "r.txt:1: wait needs a number of frames or seconds, not \"infs\""},
        {"wait -1s", "r.txt:1: wait needs a number of frames or seconds, not \"-1s\""},
        {"type   ", "r.txt:1: type needs the text to type: \"type 1A2B\""},
        {"key tab", "r.txt:1: unknown key \"tab\" (escape, p, down, backspace, enter, left, right, paste)"},
        {"until 30", "r.txt:1: until needs a game time within an hour, like \"until 31s\", not \"30\""},
        {"until", "r.txt:1: until needs a game time within an hour, like \"until 31s\", not \"\""},
        {"until s", "r.txt:1: until needs a game time within an hour, like \"until 31s\", not \"s\""},
        {"until 3601s", "r.txt:1: until needs a game time within an hour, like \"until 31s\", not \"3601s\""},
        {"until nans", "r.txt:1: until needs a game time within an hour, like \"until 31s\", not \"nans\""},
        {"wiat 3", "r.txt:1: unknown command \"wiat\" (wait, until, touch, mouse, key, type, tap, click, permission)"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        Platform::Replay replay;
        EXPECT_FALSE(replay.Parse(text, "r.txt"));
        EXPECT_EQ(replay.Error(), message);
    }
    // A folder opens as a stream on Linux and reads as an empty replay that plays nothing.
    Platform::Replay folder;
    const std::string dir = TestSupport::MakeTempDir();
    EXPECT_FALSE(folder.Load(dir));
    EXPECT_EQ(folder.Error(), dir + ": is a folder, not a replay file");
    Platform::Replay longest;
    // At 60 frames a second 3570 s is 214200 frames, and the 1800 before them make 216000, exactly
    // an hour: the limit itself is allowed.
    EXPECT_TRUE(longest.Parse("wait 1800\nwait 3570s", "r.txt")) << longest.Error();
    EXPECT_EQ(longest.FrameCount(), Platform::Replay::kMaxFrames);
}

TEST(ReplayTest, TypedTextAndTheEditingKeysReachTheFrameTheyAreIn)
{
    TestSupport::Game game;
    game.Load(R"({"objects": []})");
    Platform::Replay replay;
    // What stands before "wait 1" falls in the first frame and the four keys after it in the
    // second, so two Apply calls play the whole script.
    ASSERT_TRUE(replay.Parse("type 1a2b - c\nkey backspace\nwait 1\nkey enter\nkey left\nkey right\nkey paste\n", "r.txt"))
        << replay.Error();
    Platform::Input& input = game.world().input;
    input.BeginFrame();
    replay.Apply(game.world());
    EXPECT_EQ(input.inputString, "1a2b - c") << "the spaces inside the text are typed too";
    EXPECT_EQ(input.keysDown, std::vector<int>{Platform::KeyCode::Backspace});
    input.BeginFrame();
    EXPECT_EQ(input.inputString, "") << "typed text lasts one frame";
    replay.Apply(game.world());
    EXPECT_EQ(input.keysDown, (std::vector<int>{Platform::KeyCode::Return, Platform::KeyCode::LeftArrow,
                                                Platform::KeyCode::RightArrow, Platform::KeyCode::Paste}));
}

TEST(ReplayTest, UntilHoldsTheReplayByTheGamesClockNotByFrames)
{
    // The key goes down in the first frame that starts at 0.5 s of game time or later: the 31st
    // at full speed, the 61st at half speed, whatever the frames were counted to be.
    for (double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        TestSupport::Game game;
        game.Load(R"({"objects": []})");
        game.world().SetTimeScale(scale);
        Platform::Replay replay;
        ASSERT_TRUE(replay.Parse("key p\nuntil 0.5s\nkey down\nwait 1\n", "r.txt")) << replay.Error();
        std::vector<int> downAt;
        for (int frame = 0; frame < 80 && !replay.Finished(); ++frame) {
            game.world().input.BeginFrame();
            replay.Apply(game.world());
            // P is stored as minus its frame: pressed in frame 0 it gives 0, while a late press
            // would give a negative number and fail the check.
            for (int key : game.world().input.keysDown) downAt.push_back(key == Platform::KeyCode::P ? -frame : frame);
            // The clock moves only after Apply, so frame n is played n/60 s times the scale after
            // the first: 30/60 s at full speed, 60/60 x 0.5 s at half.
            game.world().RunFrame();
        }
        EXPECT_EQ(downAt, (std::vector<int>{0, scale == 1 ? 30 : 60})) << "p at once, down when the clock says";
    }
}

TEST(ReplayTest, AnIndexBeyondAnyCountIsAMissingObject)
{
    TestSupport::Game game;
    game.Load(R"({"objects": [{"name": "Button", "components": [{"type": "RectTransform"}]}]})");
    for (const char* target : {"Button[1]", "Button[99999999999999999999999]"}) {
        SCOPED_TRACE(target);
        Platform::Replay replay;
        // Parsing accepts both targets, since the object is looked up only when the tap is played.
        // The huge index must then end as a missing object and not as a failed number conversion
        // that throws.
        ASSERT_TRUE(replay.Parse(std::string("tap ") + target, "r.txt"));
        EXPECT_NO_THROW(replay.Apply(game.world()));
        EXPECT_EQ(replay.Error(), std::string("r.txt:1: no active object named \"") + target + "\"");
    }
}

} // namespace
