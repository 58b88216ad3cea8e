// Headless runs of `dressup` with the advertising stand-ins: the same profile, scene and
// replay give the same log and the same dump, though the primary stand-in reports from its
// own thread; a bad --ads names what is wrong.
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "TestSupport.h"

namespace {

struct Result {
    int exitCode = -1;
    std::string log;
    nlohmann::json dump;
};

Result Headless(const std::string& dir, const std::string& args)
{
    std::string command = "'" DRESSUP_BINARY "' --headless --data-dir '" + dir + "/data' --dump-state '" + dir + "/dump.json' " +
                          args + " 2>'" + dir + "/log.txt' >/dev/null";
    Result r;
    int status = std::system(command.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.log = TestSupport::ReadFile(dir + "/log.txt");
    if (r.exitCode == 0) r.dump = nlohmann::json::parse(TestSupport::ReadFile(dir + "/dump.json"));
    return r;
}

TEST(AdsRunTest, TheSameProfileAndReplayGiveTheSameLogAndDump)
{
    for (const char* profile : {"flaky", "no_primary"}) {
        SCOPED_TRACE(profile);
        std::string args = std::string("--ads ") + profile + " --replay '" DRESSUP_TEST_DIR "/replays/unlock_wait.txt'";
        std::string a = TestSupport::MakeTempDir(), b = TestSupport::MakeTempDir();
        Result first = Headless(a, args), second = Headless(b, args);
        ASSERT_EQ(first.exitCode, 0) << first.log;
        ASSERT_EQ(second.exitCode, 0) << second.log;
        EXPECT_EQ(first.log, second.log);
        EXPECT_EQ(first.dump, second.dump);
        EXPECT_NE(first.log.find("Requesting Rewarded Ad."), std::string::npos);
        if (std::string(profile) == "no_primary") { // nothing in the first 10 s: the time limit unlocks
            EXPECT_EQ(first.dump["settings"].value("LockIcon3Group0number_doll0", 0), 1);
        }
        std::system(("rm -rf '" + a + "' '" + b + "'").c_str());
    }
}

TEST(AdsRunTest, ABadProfileStopsTheGameWithItsName)
{
    std::string dir = TestSupport::MakeTempDir();
    TestSupport::WriteFile(dir + "/bad.json", R"({"format": "dressup-ads-profile", "version": 1, "viewer": {"does": "nap"}})");
    Result named = Headless(dir, "--frames 1 --ads nosuch");
    EXPECT_NE(named.exitCode, 0);
    EXPECT_NE(named.log.find("no advertising profile named \"nosuch\""), std::string::npos) << named.log;
    Result file = Headless(dir, "--frames 1 --ads '" + dir + "/bad.json'");
    EXPECT_NE(file.exitCode, 0);
    EXPECT_NE(file.log.find(dir + "/bad.json: viewer.does: expected \"watch\", \"close\" or \"skip\""), std::string::npos) << file.log;
    std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace
