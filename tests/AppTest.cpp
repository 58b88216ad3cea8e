// The `dressup` executable end to end: options, the shipped scene, bad scenes, logged checks.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "targets/headless/HeadlessTarget.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/graphics/Camera.h"
#include "platform/runtime/FolderLock.h"
#include "platform/ui/RectTransform.h"
#include "shell/SafeArea.h"

namespace {

// The exit code is -1 if the program was ended by a signal, which no expected code equals. The
// other member holds all that was written to standard error.
struct RunResult {
    int exitCode;
    std::string err;
};

class AppTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty folder of
    // its own and none sees another's settings, permissions or lock.
    std::string dir = TestSupport::MakeTempDir();
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // Runs the program through the shell and waits for it. The arguments go in as they are, so
    // callers quote their paths themselves, and env is a command prefix such as "env
    // LANG=es_ES.UTF-8". Each run overwrites the same error file, so its text is read back before
    // returning.
    RunResult Dressup(const std::string& args, const std::string& env = "")
    {
        std::string errFile = dir + "/stderr.txt";
        std::string command = env + " '" DRESSUP_BINARY "' " + args + " 2>'" + errFile + "' >/dev/null";
        int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TestSupport::ReadFile(errFile)};
    }
    // Writes any small input file into the test's folder, replays as well as scenes, and returns
    // its full path. A second call with the same name replaces the first file.
    std::string Scene(const std::string& name, const std::string& json)
    {
        std::string path = dir + "/" + name;
        TestSupport::WriteFile(path, json);
        return path;
    }
};

TEST_F(AppTest, ShippedSceneRunsHeadlessWithoutErrorsAndDumpsItsState)
{
    RunResult run = Dressup("--headless --frames 60 --data-dir '" + dir + "/data' --dump-state '" + dir + "/dump.json'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("[warning]"), std::string::npos) << run.err;
    auto dump = nlohmann::json::parse(TestSupport::ReadFile(dir + "/dump.json"));
    EXPECT_EQ(dump["frame"], 60);
    bool dressed = false;
    // The paths in the dump are the names from the root down, and an object made from a template
    // carries "(Clone)". Finding this one shows that the outfit was put on during the run and was
    // not already part of the scene.
    for (const auto& o : dump["objects"])
        if (o["path"] == "Doll/Skin Peach(Clone)") dressed = true;
    EXPECT_TRUE(dressed) << "the default outfit is on the doll";
    EXPECT_TRUE(dump["settings"].is_object());
}

// One running copy per data folder: a second start on it says so in one line and fails; the
// lock goes with the first copy, even killed; a copy on a folder of its own is unaffected.
TEST_F(AppTest, ASecondCopyOnTheSameDataFolderRefusesToStartUntilTheFirstIsGone)
{
    const std::string data = dir + "/data";
    std::string scene = Scene("empty.json", R"({"objects": [{"name": "A"}]})");
    // The huge frame count keeps the copy running until it is killed. execl replaces the child and
    // returns only on failure. Then _exit ends the child at once, without running the test
    // program's own exit handlers a second time.
    auto start = [&] {
        pid_t pid = ::fork();
        if (pid == 0) {
            ::execl(DRESSUP_BINARY, DRESSUP_BINARY, "--headless", "--scene", scene.c_str(), "--frames", "100000000", "--data-dir",
                    data.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    };
    pid_t first = start();
    ASSERT_GE(first, 0);
    // Waits until the first copy holds the lock: then this process cannot have it either. A
    // look that takes the lock holds it for a moment; a first copy that started in that moment
    // found it held and left, and is started again.
    bool held = false;
    // 400 looks with 25 ms between them allow about 10 s for the copy to start before the test
    // gives up.
    for (int tries = 0; tries < 400 && !held; ++tries) {
        Platform::FolderLock::Outcome outcome;
        std::string why;
        // A refused lock is not enough by itself: the outcome must also say that someone else
        // holds it, or a folder that could not be locked for another reason would pass for a
        // running copy.
        held = !Platform::FolderLock::Take(data, outcome, why) && outcome == Platform::FolderLock::Outcome::HeldByAnother;
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the copy is alive and its process id once it has
        // ended. This also collects the ended copy, so first always names a process that has not
        // been waited for.
        if (!held && ::waitpid(first, &status, WNOHANG) == first) first = start();
        if (!held) ::usleep(25000);
    }
    ASSERT_TRUE(held) << "the first copy never locked " << data;

    const std::string common = "--headless --frames 2 --scene '" + scene + "' --data-dir ";
    RunResult second = Dressup(common + "'" + data + "'");
    EXPECT_NE(second.exitCode, 0);
    // The whole of standard error is compared, so any other log line before or after the refusal
    // fails the test.
    EXPECT_EQ(second.err, "dressup: the game is already running with the data folder " + data + "\n");
#ifdef DRESSUP_WITH_SDL
    // In a window too, and it leaves before its window opens: nothing is drawn, nothing logged.
    RunResult windowed = Dressup("--frames 2 --scene '" + scene + "' --data-dir '" + data + "'",
                                 "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    EXPECT_NE(windowed.exitCode, 0);
    EXPECT_EQ(windowed.err, "dressup: the game is already running with the data folder " + data + "\n");
#endif
    // Run while the first copy still holds its lock, so it shows that the lock belongs to the
    // folder and not to the program as a whole.
    RunResult elsewhere = Dressup(common + "'" + dir + "/other'");
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;

    ::kill(first, SIGKILL);
    int status = 0;
    // Waiting here matters: the lock goes only when the process has really ended, and kill returns
    // before that. Without the wait the next run could still be refused.
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    // If the copy had ended by itself, the run below would show nothing about a lock left by a
    // killed process.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the first copy ended by itself, status " << status;
    RunResult after = Dressup(common + "'" + data + "'");
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

// Keys that are not UTF-8 are the store's to keep; the dump must carry them too, and a dump
// that cannot be written leaves nothing half-written behind.
TEST_F(AppTest, TheStateDumpIsWrittenWholeWhateverTheSettingsHold)
{
    std::system(("mkdir -p '" + dir + "/data'").c_str());
    // In the settings file, keys that are not valid UTF-8 are kept apart under their bytes in
    // hexadecimal. ff00 is such a key, since the byte ff never occurs in UTF-8, and JSON text
    // cannot carry it as an ordinary name.
    TestSupport::WriteFile(dir + "/data/settings.json",
                           R"({"format":"dressup-settings","version":1,"values":{"music":0},"hexKeys":{"ff00":3}})");
    std::string scene = Scene("empty.json", R"({"objects": [{"name": "A"}]})");
    std::string common = "--headless --frames 2 --scene '" + scene + "' --data-dir '" + dir + "/data' --dump-state ";

    RunResult run = Dressup(common + "'" + dir + "/dump.json'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Parses without exceptions: broken text gives a discarded value, which the next line reports
    // as a failed check instead of an exception that ends the test.
    auto dump = nlohmann::json::parse(TestSupport::ReadFile(dir + "/dump.json"), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    // Equality of the whole objects also shows that the hexadecimal key did not slip into the
    // ordinary settings or the other way round.
    EXPECT_EQ(dump["settings"], (nlohmann::json{{"music", 0}}));
    EXPECT_EQ(dump["settingsHexKeys"], (nlohmann::json{{"ff00", 3}}));

    // The name for the dump is taken by a folder with something in it, which a file cannot
    // replace, so the write has to fail even for a user with all rights.
    std::system(("mkdir -p '" + dir + "/taken/inside'").c_str());
    run = Dressup(common + "'" + dir + "/taken'");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("dressup: cannot write the state dump to " + dir + "/taken"), std::string::npos) << run.err;
    std::string listing = dir + "/listing.txt";
    std::system(("ls -A '" + dir + "' > '" + listing + "'").c_str());
    // ls -A lists hidden names too, so a temporary file left beside the target would appear.
    // listing.txt is in its own list because the shell creates it before ls runs.
    EXPECT_EQ(TestSupport::ReadFile(listing), "data\ndump.json\nempty.json\nlisting.txt\nstderr.txt\ntaken\n");
}

TEST_F(AppTest, WrongOptionsAndBadScenesExitWithAClearMessage)
{
    // A wrong option exits with 2, a bad file with 1.
    struct Case {
        std::string args;
        std::string message;
        int exitCode;
    };
    std::string broken = Scene("broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    std::string headless = "--headless --data-dir '" + dir + "' ";
    std::string closing = dir + "/closing.txt";
    // The tap is on the fourth line only if the comment and the blank line are counted, which is
    // what the expected ":4:" checks.
    TestSupport::WriteFile(closing, "# an interstitial\nwait 10\n\ntap AdClose\n");
    // A frame count can be wrong in two ways: -2 is not in the accepted form, while twenty nines
    // are a whole number but exceed 9223372036854775807, the largest signed 64-bit value. A folder
    // given where a file belongs counts as a wrong option and exits with 2, while a scene that is
    // absent or broken exits with 1.
    const std::vector<Case> cases = {
        {"--frams 3", "dressup: unknown option \"--frams\"", 2},
        {"--frames -2", "dressup: --frames needs a whole number of frames, 0 or more, not \"-2\"", 2},
        {"--frames 99999999999999999999", "dressup: --frames 99999999999999999999 is out of range: 0 to 9223372036854775807 frames", 2},
        {"--platform windows", "dressup: --platform must be android, ios or desktop, not \"windows\"", 2},
        {"--scene", "dressup: option --scene needs a value", 2},
        {"--language ES", "dressup: --language needs a language code of lower-case letters, like es, not \"ES\"", 2},
        {headless + "--language xx", "dressup: --language xx: there are no texts in that language; there are en de es fr pt", 2},
        {"--permission-answer maybe", "dressup: --permission-answer must be allow or deny, not \"maybe\"", 2},
        {headless + "--scene '" + dir + "'", "dressup: --scene " + dir + ": is a folder, not a scene file", 2},
        {headless + "--ads '" + dir + "'", "dressup: --ads " + dir + ": is a folder, not an advertising profile", 2},
        {headless + "--replay '" + dir + "'", "dressup: --replay " + dir + ": is a folder, not a replay file", 2},
        {headless + "--replay '" + closing + "'", "dressup: " + closing + ":4: AdClose needs the window: it cannot go with --headless", 2},
        {headless + "--scene '" + dir + "/none.json'", "dressup: " + dir + "/none.json: cannot open the scene file", 1},
        {headless + "--scene '" + broken + "'", "dressup: " + broken + ": object \"A\", component 0: unknown component type \"Nope\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult run = Dressup(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Only the first line is compared, so further lines after the message do not matter. If
        // there is no line break, find gives npos and substr takes the whole text.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
    }
    // With neither variable set and no --data-dir, there is nothing to derive a data folder from,
    // and the run must stop rather than choose a place of its own.
    RunResult noHome = Dressup("--headless --frames 1", "env -u HOME -u XDG_DATA_HOME");
    EXPECT_NE(noHome.exitCode, 0);
    EXPECT_NE(noHome.err.find("no per-user data folder"), std::string::npos) << noHome.err;
}

TEST_F(AppTest, AReplayDressesTheDollThroughTheScreen)
{
    RunResult run = Dressup("--headless --data-dir '" + dir + "' --scene '" DRESSUP_TEST_DIR "/scenes/screen.json' --replay '" DRESSUP_TEST_DIR
                            "/replays/dress_and_unequip.txt' --dump-state '" + dir + "/dump.json'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto dump = nlohmann::json::parse(TestSupport::ReadFile(dir + "/dump.json"));
    // Indexed by path, so the checks below do not depend on the order of the objects in the dump.
    // If two objects share a path, the later one is kept.
    std::map<std::string, nlohmann::json> objects;
    for (const auto& o : dump["objects"]) objects[o["path"]] = o;
    EXPECT_TRUE(objects.count("Doll/Green Dress(Clone)"));
    EXPECT_TRUE(objects.count("Doll/Red T-Shirt(Clone)")) << "the dress needs other slots";
    EXPECT_FALSE(objects.count("Doll/Hair Bob(Clone)")) << "taken off through the popup";
    // The popup was used to take the hair off, so this also shows that it closed again afterwards.
    // at() throws if the object is absent, where [] would quietly add an empty entry.
    EXPECT_FALSE(objects.at("Canvas/SafeArea/PopupUnequip")["active"]);
    for (const auto& c : objects.at("Main Camera")["components"])
        if (c["type"] == "GameDressUp") {
            EXPECT_EQ(c["fields"]["selectedItemGroupIndex"], 4);
            // A slot refers to the template and its component, not to the clone on the doll, and
            // an empty slot is written as null. So the controller's own record is compared here,
            // while the paths above show what is really on the doll.
            EXPECT_EQ(c["fields"]["itemPrefabsForSlots"][7], "template:Green Dress#EquippableItem");
            EXPECT_EQ(c["fields"]["itemPrefabsForSlots"][1], nullptr);
        }
    const auto& marked = objects.at("Canvas/SafeArea/ItemPanel/ItemScroll/ItemContent/BtnItem5")["components"];
    for (const auto& c : marked)
        if (c["type"] == "Image") {
            EXPECT_EQ(c["fields"]["sprite"], "ui_btn_item_equipped");
        }
}

TEST_F(AppTest, ABadReplayIsReportedWithItsLine)
{
    // This script is well formed and fails only when the tap is carried out and finds no such
    // object. The one below cannot even be read, as wait lacks its number. Both must name the file
    // and the line.
    std::string replay = Scene("bad.txt", "wait 2\ntap NoSuchThing\n");
    RunResult run = Dressup("--headless --data-dir '" + dir + "' --replay '" + replay + "'");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(replay + ":2: no active object named \"NoSuchThing\""), std::string::npos) << run.err;
    std::string broken = Scene("broken.txt", "wait\n");
    run = Dressup("--headless --data-dir '" + dir + "' --replay '" + broken + "'");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(broken + ":1: wait needs"), std::string::npos) << run.err;
}

// Returns a null value for an unknown path. Reading a field of that result gives null again, so a
// check such as ["active"] == true fails with a message instead of stopping the test.
nlohmann::json ObjectIn(const nlohmann::json& dump, const std::string& path)
{
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return o;
    return nullptr;
}

// Gives the text of the first Text component, or an empty string if the object has none. The
// object itself must exist: a lookup by key in a constant null value throws.
std::string TextIn(const nlohmann::json& object)
{
    for (const auto& c : object["components"])
        if (c["type"] == "Text") return c["fields"]["text"];
    return "";
}

TEST_F(AppTest, OnAndroidTheCameraAsksFirstAndTheHeadlessExportFailsInThePlayersLanguage)
{
    // The first press only opens the permission dialog, the permission line answers it, and the
    // second press gets as far as the capture. That fails without a window, so the run covers the
    // permission and the failure message together and still exits with 0.
    std::string replay = Scene("shot.txt", "wait 3\ntap BtnScreenshot\nwait 3\npermission allow\nwait 2\ntap BtnScreenshot\nwait 3\n");
    std::string data = dir + "/data";
    RunResult run = Dressup("--headless --platform android --language fr --data-dir '" + data + "' --gallery-dir '" + dir +
                            "/gallery' --replay '" + replay + "' --dump-state '" + dir + "/dump.json'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("[info] android.permission.WRITE_EXTERNAL_STORAGE granted"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[warning] cannot export the screenshot: there is no picture to capture without a window"),
              std::string::npos) << run.err;
    auto dump = nlohmann::json::parse(TestSupport::ReadFile(dir + "/dump.json"));
    EXPECT_EQ(dump["language"], "fr");
    EXPECT_EQ(ObjectIn(dump, "Canvas/SafeArea/PopupScreenshot")["active"], true);
    EXPECT_EQ(TextIn(ObjectIn(dump, "Canvas/SafeArea/PopupScreenshot/Window/Message")), "L'image n'a pas pu être enregistrée.");
    EXPECT_EQ(TestSupport::ReadFile(data + "/permissions.txt"), "android.permission.WRITE_EXTERNAL_STORAGE granted\n");
    // The answer is kept in permissions.txt in the data folder and not among the game's settings,
    // so both places are checked.
    EXPECT_FALSE(dump["settings"].contains("userGaleryPermission"));

    // The answer is kept: a second run captures on the first press. An answer with no dialog
    // open is a fault of the replay.
    std::string again = Scene("again.txt", "wait 3\ntap BtnScreenshot\nwait 3\npermission deny\n");
    run = Dressup("--headless --platform android --data-dir '" + data + "' --replay '" + again + "'");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(again + ":4: no permission dialog is open to answer"), std::string::npos) << run.err;
}

TEST_F(AppTest, ThePermissionOptionAnswersForHeadlessRuns)
{
    for (const char* answer : {"allow", "deny"}) {
        SCOPED_TRACE(answer);
        // Each answer gets a data folder of its own. In a shared one the answer from the first
        // round would be kept, and the second would never be asked.
        std::string data = dir + "/" + answer;
        // There is no permission line in this replay, so the dialog can be answered only by the
        // command-line option.
        std::string replay = Scene("ask.txt", "wait 3\ntap BtnScreenshot\nwait 3\n");
        RunResult run = Dressup("--headless --platform android --permission-answer " + std::string(answer) + " --data-dir '" +
                                data + "' --replay '" + replay + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(TestSupport::ReadFile(data + "/permissions.txt"),
                  std::string("android.permission.WRITE_EXTERNAL_STORAGE ") + (answer == std::string("allow") ? "granted\n" : "denied\n"));
    }
}

TEST_F(AppTest, TheStoredLanguageChoiceWinsOverTheSystemsAndTheOptionOverBoth)
{
    std::string data = dir + "/data";
    TestSupport::WriteFile(dir + "/choose.txt", "wait 3\ntap BtnMenu\nwait 3\ntap BtnLanguage_de\nwait 3\n");
    // Empty LC_ALL and LC_MESSAGES count as unset, so LANG decides and the system's language is
    // Spanish whatever the machine running the test uses. The choice of German is made through the
    // menu, which stores it in the data folder.
    RunResult run = Dressup("--headless --data-dir '" + data + "' --replay '" + dir + "/choose.txt'", "env LANG=es_ES.UTF-8 LC_ALL= LC_MESSAGES=");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    struct Case {
        std::string args;
        const char* language;
    };
    // Both runs use the folder that holds the German choice, on a Spanish system. The first gives
    // de, so the stored choice beats the system's, and the second gives pt, so the option beats
    // both.
    for (const Case& c : {Case{"", "de"}, Case{"--language pt", "pt"}}) {
        run = Dressup("--headless --frames 2 --data-dir '" + data + "' --dump-state '" + dir + "/dump.json' " + c.args,
                      "env LANG=es_ES.UTF-8 LC_ALL= LC_MESSAGES=");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        auto dump = nlohmann::json::parse(TestSupport::ReadFile(dir + "/dump.json"));
        EXPECT_EQ(dump["language"], c.language) << c.args;
    }
    run = Dressup("--headless --frames 2 --data-dir '" + dir + "/fresh' --dump-state '" + dir + "/dump.json'",
                  "env LANG=es_ES.UTF-8 LC_ALL= LC_MESSAGES=");
    EXPECT_EQ(nlohmann::json::parse(TestSupport::ReadFile(dir + "/dump.json"))["language"], "es") << "a fresh player gets the system's";
}

TEST_F(AppTest, TheRandomSeedIsTheOptionsElseFixedHeadlessAndInReplaysElseTheClocks)
{
    struct Case {
        std::vector<std::string> args;
        uint32_t seed; // with the clock at 123456
    };
    // With no options the clock's 123456 is used. A headless run or a replay alone gives 1, so it
    // can be repeated. A given seed wins over both, and 0 counts as given, so it must not be taken
    // for "no seed". 4294967295 is the largest value that 32 bits hold.
    const Case cases[] = {
        {{}, 123456},
        {{"--headless"}, 1},
        {{"--replay", "some.txt"}, 1},
        {{"--seed", "0"}, 0},
        {{"--headless", "--seed", "4294967295"}, 4294967295u},
    };
    for (const Case& c : cases) {
        DressUpApp::ParsedOptions parsed = DressUpApp::ParseOptions(c.args);
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(DressUpApp::SeedFor(parsed.options, 123456), c.seed) << ::testing::PrintToString(c.args);
    }
    // 4294967296 is one more than 32 bits hold and must be refused, not wrapped round to 0. "12ab"
    // and "1.5" begin with valid digits, so the whole text has to be read and not just its start.
    for (const char* bad : {"-1", "4294967296", "12ab", "1.5"})
        EXPECT_EQ(DressUpApp::ParseOptions({"--seed", bad}).error,
                  std::string("--seed needs a whole number from 0 to 4294967295, not \"") + bad + "\"");

    DressUpApp::GameApp game(DressUpApp::ParseOptions({"--headless", "--data-dir", dir, "--seed", "77"}).options,
                             Platform::HeadlessTarget());
    ASSERT_EQ(game.Error(), "");
    // A second generator with the same seed gives the value to expect, so no drawn number is
    // written into the test. The comparison holds only if nothing has drawn from the world's
    // generator before.
    Platform::Random expected(77);
    EXPECT_EQ(game.World().random.Range(0, 1 << 30), expected.Range(0, 1 << 30)) << "the world draws from the given seed";
}

TEST_F(AppTest, SidewaysTheDollStandsTallerThanTheFreeSpaceUnderTheTabs)
{
    // The whole doll (the first group frames her) on a landscape phone: the tabs keep to the
    // screen's ends there, so she may reach up to the group panel.
    DressUpApp::GameApp game(DressUpApp::ParseOptions({"--headless", "--data-dir", dir, "--window", "1280x720"}).options,
                             Platform::HeadlessTarget());
    ASSERT_TRUE(game.LoadScene()) << game.Error();
    // Gives the layout and the camera 60 frames to settle before the camera's size is read.
    for (int i = 0; i < 60; ++i) game.World().RunFrame();
    const Platform::Camera* camera = Platform::Camera::Main(game.World());
    ASSERT_NE(camera, nullptr);
    // The orthographic size is half the visible height, so a size of 10 shows 20 units and the
    // doll takes 9/20 = 0.45 of the screen. The limit of 0.4 is reached at a size of 11.25, and a
    // larger view makes her too small.
    float dollShare = 9.0f / (2 * camera->orthographicSize); // the doll's canvas is 9 units high
    EXPECT_GT(dollShare, 0.4f) << "the doll is " << dollShare << " of the screen's height";
}

TEST_F(AppTest, AHeadlessRunSeesTheScreenOfWindowAndSafeArea)
{
    DressUpApp::ParsedOptions parsed =
        DressUpApp::ParseOptions({"--headless", "--data-dir", dir, "--window", "1280x720", "--safe-area", "30,40,20,10"});
    ASSERT_EQ(parsed.error, "");
    DressUpApp::GameApp game(parsed.options, Platform::HeadlessTarget());
    ASSERT_EQ(game.Error(), "");
    const Platform::Screen& screen = game.World().screen;
    EXPECT_EQ(screen.width, 1280);
    EXPECT_EQ(screen.height, 720);
    // The insets are given as left, top, right, bottom. The width is 1280 - 30 - 20 = 1230 and the
    // height 720 - 40 - 10 = 670, and because y runs upwards, the rectangle starts at the bottom
    // inset of 10 and not at the top one of 40.
    EXPECT_EQ(screen.safeArea, (Platform::Rect{30, 10, 1230, 670})) << "from the bottom left";
    ASSERT_TRUE(game.LoadScene()) << game.Error();
    game.World().RunFrame();
    // The panels sit inside the safe area, so the game did look at that screen.
    Platform::Rect top = game.World().FindObjectOfType<SafeArea>()->GetSceneObject().GetChild(0)->GetComponent<Platform::RectTransform>()->GetScreenRect();
    // The panel's upper edge must lie at 680, just below the top inset of 40. Half a pixel is
    // allowed for rounding in the layout.
    EXPECT_NEAR(top.y + top.height, 720 - 40, 0.5);
}

TEST_F(AppTest, TheReadmesReplayExampleIsTheFileItNames)
{
    // Printed as the README shows it, the example must be the file that the tests run.
    std::string readme = TestSupport::ReadFile(DRESSUP_TEST_DIR "/../README.md");
    // The blank line at the end belongs to the searched text, so start lands on the first line of
    // the example itself.
    const std::string intro = "(`tests/replays/dress_and_unequip.txt`, written for the test scene `tests/scenes/screen.json`):\n\n";
    size_t start = readme.find(intro);
    ASSERT_NE(start, std::string::npos) << "the README names the example file";
    start += intro.size();
    std::string printed;
    // Walks through the indented block line by line. Lines with four leading spaces belong to it,
    // and so do empty ones for now. Any other line ends it.
    for (size_t at = start; at < readme.size() && (readme.compare(at, 4, "    ") == 0 || readme[at] == '\n');) {
        size_t end = readme.find('\n', at);
        std::string line = readme.substr(at, end - at);
        // An empty line is part of the example only if the block goes on after it. Otherwise it is
        // the gap before the next paragraph, and keeping it would add a line that the file does
        // not have.
        if (line.empty() && readme.compare(end + 1, 4, "    ") != 0) break;
        // Removes the four spaces of the indent and no more, so deeper indentation in the replay
        // would be kept.
        printed += (line.empty() ? "" : line.substr(4)) + "\n";
        at = end + 1;
    }
    EXPECT_EQ(printed, TestSupport::ReadFile(DRESSUP_TEST_DIR "/replays/dress_and_unequip.txt"));
}

TEST_F(AppTest, TheMenusQuitEndsTheGameOnAndroid)
{
    std::string replay = Scene("quit.txt", "wait 3\ntap BtnMenu\nwait 3\ntap MenuPanel/Window/Rows/BtnExit\nwait 3\n");
    // The frame limit is far above what the short replay needs, so the low frame number checked
    // below tells a quit from a run that reached its limit. The dump must still be written when
    // the game quits by itself.
    RunResult run = Dressup("--headless --platform android --frames 600 --data-dir '" + dir + "/data' --replay '" + replay +
                            "' --dump-state '" + dir + "/dump.json'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto dump = nlohmann::json::parse(TestSupport::ReadFile(dir + "/dump.json"));
    EXPECT_LT(dump["frame"].get<int>(), 20) << "quit long before the frame limit";
}

TEST_F(AppTest, WronglySetFieldsAreLoggedAndTheGameCarriesOn)
{
    // Each mistake here is one kind of check: no Camera beside the controller, a null entry in a
    // list, a link to the doll that is not set, a number that must not be 0, an empty array and a
    // missing icon. None of them keeps the scene from loading, unlike an unknown component type.
    std::string scene = Scene("wrong.json", R"({
      "sprites": [{"name": "s", "texture": "sprites/doll.svg", "rect": [0, 0, 10, 10]}],
      "objects": [
        {"name": "Main Camera", "components": [{"type": "TouchScreen", "tapTolerancePixels": 0},
          {"type": "GameDressUp", "itemGroupsLists": ["list", null]}]},
        {"id": "list", "name": "Looks", "components": [{"type": "EquippableItemGroupList", "groups": ["group"]}],
         "children": [{"id": "group", "name": "Hats", "components": [{"type": "EquippableItemGroup", "icon": "s", "items": ["hat"]}]}]}],
      "templates": [{"id": "hat", "name": "Hat", "components": [{"type": "EquippableItem", "neededSlots": [], "iconSprite": null}]}]})");
    std::string logFile = dir + "/log.txt";
    RunResult run = Dressup("--headless --frames 3 --data-dir '" + dir + "' --log '" + logFile + "' --scene '" + scene + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Compares the complete log, so the order of the messages counts as well as their text. A
    // change in the order in which objects and components are set up or checked will show up here.
    EXPECT_EQ(TestSupport::ReadFile(logFile),
              "[error] Component Camera is required by GameDressUp on object Main Camera but the component is missing\n"
              "[error] A null element found in array itemGroupsLists in GameDressUp on object Main Camera. Make sure you set up the links to all array elemens in Inspector\n"
              "[error] doll is null in GameDressUp on object Main Camera. You should set it in the Inspector\n"
              "[error] tapTolerancePixels is 0 in TouchScreen on object Main Camera. It can't be 0. You should set it to something != 0 in the Inspector\n"
              // the object's broadcast reaches the touch input, which links the controller again,
              // and then the controller itself
              "[error] Component Camera is required by GameDressUp on object Main Camera but the component is missing\n"
              "[error] Component Camera is required by GameDressUp on object Main Camera but the component is missing\n"
              "[error] icon is null in EquippableItemGroupList on object Looks. You should set it in the Inspector\n"
              "[error] neededSlots array empty in EquippableItem on object Hat. Make sure you have filled the array in Inspector\n");
}

#ifndef DRESSUP_WITH_SDL
TEST_F(AppTest, AWindowlessBuildRefusesAWindowedRunAndNamesTheWayOut)
{
    RunResult run = Dressup("--frames 1 --data-dir '" + dir + "'", "env SDL_VIDEODRIVER=offscreen");
    EXPECT_NE(run.exitCode, 0);
    // The refusal is the only output, so the program must notice that it has no window before it
    // starts the game or logs anything.
    EXPECT_EQ(run.err, "dressup: this build has no window (configured with -DDRESSUP_SDL=OFF); run with --headless\n");
}
#endif

} // namespace
