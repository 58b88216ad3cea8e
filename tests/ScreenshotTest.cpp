// The gallery export (camera button, result popup, the screenshot package's stand-in and the
// storage permission) and the P-key screenshot writer, on headless Worlds whose app writes a
// small file for a picture.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "TestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/DurableFile.h"
#include "platform/sdk/Localization.h"
#include "dressup/GameDressUp.h"
#include "platform/sim/SimLocalization.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimScreenshots.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screenshots/ScreenPopupLocalize.h"
#include "screenshots/ScreenshotButton.h"
#include "screenshots/ScreenshotsMaker.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// An app whose screen can be captured: a picture is a small file ("picture <n>", then
// `padding` bytes), written by the game's durable writer as the window's capture is.
class PictureApp : public AppServices {
public:
    // Path and scale of each capture asked for, failed ones included, so an empty list proves that
    // no capture was even tried.
    std::vector<std::pair<std::string, float>> captures;
    // Number of dots after the text. The first picture without a tag is "picture 1", 9 bytes, so
    // its file is 9 + padding bytes long.
    size_t padding = 0;
    std::string tag; // after the number, to tell apart the pictures of several processes

protected:
    // Stands in for the window's capture. The picture's number is the count of captures so far, so
    // two pictures of one app never have the same bytes, and a test can tell a lost or copied
    // picture by its content.
    CaptureResult WriteCapture(const std::string& path, float scale) override
    {
        // Recorded before the write, so the number starts at 1 and a capture that fails still uses
        // one up.
        captures.push_back({path, scale});
        // The dots come last and neither the number nor the tags the tests use contain one, so the
        // first dot marks where the padding starts.
        std::string bytes = "picture " + std::to_string(captures.size()) + tag + std::string(padding, '.');
        DurableWriteResult written = WriteFileDurably(path, bytes, false);
        // The failed step and the system's error text travel in the result. The export tests look
        // for that text, such as "No space left on device", in the logged warning.
        if (!written.Ok()) return {false, 0, 0, written.step + " failed (" + std::strerror(written.error) + ")"};
        return {true, int(1080 * scale), int(1920 * scale), ""};
    }
};

// Counts what the popup asks the package for: one lookup of a term per popup update.
class CountingLocalization : public Localization {
public:
    // The count goes up by one per call, so a term looked up twice for one popup update would show
    // here as two.
    std::map<std::string, int, std::less<>> lookups;
    std::string GetTranslation(std::string_view term) override
    {
        ++lookups[std::string(term)];
        // A term other than these two comes back as itself, so a popup asking for a different term
        // would show that term and fail the comparison of the message.
        return term == "ScreenSuccessed" ? "Saved!" : term == "ScreenFailed" ? "Not saved." : std::string(term);
    }
    const std::string& CurrentLanguage() const override { return language; }
    bool SetCurrentLanguage(std::string_view) override { return false; }
    std::vector<std::string> Languages() const override { return {"en"}; }
    std::string LanguageName(std::string_view) const override { return "English"; }
    std::string DeviceLanguage() const override { return "en"; }
    std::string language = "en";
};

// Lists the bare names, sorted because a directory is walked in no fixed order. The error code
// overload keeps a missing folder from throwing: it gives an empty list, so a gallery that was
// never created counts as one without files.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Both texts are function statics, so the returned pointer stays valid after the call. The popup
// starts inactive, which lets a test take an active popup as proof that an export reported its
// result.
const char* ScreenScene(bool withManager)
{
    static const std::string with = R"({"objects": [
      {"name": "Manager", "components": [{"type": "ScreenshotManager"}]},
      {"name": "Host", "components": [{"type": "ScreenPopupLocalize", "popupScreenshot": "popup"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "BtnShot", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}, {"type": "ScreenshotButton"}]},
        {"id": "popup", "name": "Popup", "active": false, "components": [{"type": "RectTransform"}], "children": [
          {"name": "Window", "components": [{"type": "RectTransform"}], "children": [
            {"name": "Message", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]}]})";
    // Built from the full scene by cutting out the manager's entry with its trailing comma, which
    // keeps the JSON valid. The start is found by the entry's first characters but the length
    // comes from the second literal, so that literal must match the entry above character for
    // character; a change to one alone would cut too much or too little.
    static const std::string without = [] {
        std::string s = with;
        s.erase(s.find(R"({"name": "Manager")"), std::string(R"({"name": "Manager", "components": [{"type": "ScreenshotManager"}]},)").size());
        return s;
    }();
    return withManager ? with.c_str() : without.c_str();
}

// A headless game with the phone's packages, a fixed clock and a screen that can be captured.
struct Rig {
    // The gallery path depends on the game's data folder and is declared after the screenshots
    // pointer. The object is therefore made in the body, where every member is already built, and
    // not in a member initializer.
    Rig()
    {
        screenshots = std::make_unique<SimScreenshots>(gallery);
        UseApp(app);
    }
    // The services outlive the game, whose components use them to the end.
    PictureApp app;
    CountingLocalization texts;
    // The clock stands still at 14:07:09 on 5 March 2024, so each export gets the time stamp
    // 20240305_140709 and name clashes happen on purpose.
    FixedLocalClock clock{{2024, 3, 5, 14, 7, 9}};
    std::unique_ptr<SimScreenshots> screenshots;
    std::unique_ptr<SimPermissions> permissions;
    TestSupport::Game game;
    // Must stay below the game, since its initializer reads the game's data folder.
    std::string gallery = game.dataDir + "/Pictures/Pindora";
    TestSupport::LogCapture log;
    // Set by a failure case whose damage has to come between the press and the next frame, too
    // late for the case's own setup function.
    bool removeAfterPress = false;
    std::unique_ptr<TestSupport::FullableDisk> disk;
    // The gallery on a disk of its own.
    void GalleryOnDisk()
    {
        disk = std::make_unique<TestSupport::FullableDisk>();
        gallery = disk->Path() + "/Pindora";
        // The assignment destroys the old object while the app still holds a raw pointer to it.
        // The UseApp call that follows replaces that pointer, so the two steps belong together.
        screenshots = std::make_unique<SimScreenshots>(gallery);
        UseApp(app);
    }

    // Points the given app at this rig's services and installs it into the world. It can be called
    // again to switch platform or app, and the tests do so before loading the scene.
    void UseApp(AppServices& services, RuntimePlatform platform = RuntimePlatform::Desktop)
    {
        services.persistentDataPath = game.dataDir;
        services.platform = platform;
        services.clock = &clock;
        services.localization = &texts;
        services.screenshots = screenshots.get();
        // A new object for the chosen platform reads the answers file in the data folder, so
        // answers saved there carry over. The old one is destroyed here, and the next line
        // refreshes the app's raw pointer.
        permissions = std::make_unique<SimPermissions>(platform, game.dataDir + "/permissions.txt");
        services.permissions = permissions.get();
        services.InstallInto(game.world());
    }
    void Load(bool withManager = true) { game.Load(ScreenScene(withManager)); }
    // Presses the button directly without running a frame. The picture is written in a later
    // frame, which is why the tests run two frames before they look at the result.
    void Press() { game.Object("Canvas/BtnShot").GetComponent<Button>()->Press(); }
    SceneObject& Popup() { return game.Object("Canvas/Popup"); }
    std::string Message() { return game.Object("Canvas/Popup/Window/Message").GetComponent<Text>()->text; }
    // Runs one frame in which P goes down. The key is added by hand between the start of the input
    // frame and the world's frame, where the components can see it.
    void FrameWithP()
    {
        game.world().input.BeginFrame();
        game.world().input.keysDown.push_back(KeyCode::P);
        game.world().RunFrame();
    }
};

// Inheriting the rig lets the tests use its members by name, and the test framework builds a new
// fixture for each test. Tests that fork, or that go through several setups, build their own Rig
// instead.
class ScreenshotTest : public ::testing::Test, protected Rig {};

TEST_F(ScreenshotTest, OnAndroidTheFirstPressOnlyAsksAndAPressAfterAllowCaptures)
{
    // Replaces the desktop setup made by the constructor, since only the Android permissions ask
    // the player.
    UseApp(app, RuntimePlatform::Android);
    Load();
    game.Frames(1);
    Press();
    game.Frames(3);
    // An assertion that ends the test, because the next line follows the pointer.
    ASSERT_NE(permissions->OpenDialog(), nullptr) << "the system asks";
    EXPECT_EQ(permissions->OpenDialog()->permission, "android.permission.WRITE_EXTERNAL_STORAGE");
    EXPECT_TRUE(app.captures.empty());
    EXPECT_FALSE(Popup().IsActiveSelf());

    // Answered after the press: still nothing is captured for it.
    ASSERT_TRUE(permissions->AnswerDialog(true));
    // Gives a remembered press three frames to capture something. None may: the answer only opens
    // the way for the next press.
    game.Frames(3);
    EXPECT_TRUE(app.captures.empty());
    EXPECT_TRUE(FilesIn(gallery).empty());

    Press();
    game.Frames(2);
    EXPECT_EQ(FilesIn(gallery), (std::vector<std::string>{"Pindora_20240305_140709.png"}));
    EXPECT_TRUE(Popup().IsActiveSelf());
    EXPECT_EQ(Message(), "Saved!\n'Pindora'");

    // Kept the way the phone keeps it: in the permissions' own file, not the game's settings.
    EXPECT_TRUE(SimPermissions(RuntimePlatform::Android, game.dataDir + "/permissions.txt").HasUserAuthorizedPermission(WriteExternalStoragePermission));
    EXPECT_FALSE(game.settings().HasKey("userGaleryPermission"));
    // The button's own value does not follow the grant and still reads -1 after a successful
    // export.
    EXPECT_EQ(game.Object("Canvas/BtnShot").GetComponent<ScreenshotButton>()->GetUserPermission(), -1);
}

TEST_F(ScreenshotTest, ADeniedPermissionIsAskedForAgainAndDesktopAndIosNeverAsk)
{
    UseApp(app, RuntimePlatform::Android);
    Load();
    game.Frames(1);
    Press();
    // No frame runs between the press and the answer, so this also shows that the dialog is
    // already open when the press returns.
    ASSERT_TRUE(permissions->AnswerDialog(false));
    Press();
    EXPECT_NE(permissions->OpenDialog(), nullptr) << "asked again";
    game.Frames(2);
    EXPECT_TRUE(app.captures.empty());

    // Both read the same file that now holds the refusal. They must still report the permission as
    // given, because the stored answer counts on Android alone.
    for (RuntimePlatform platform : {RuntimePlatform::Desktop, RuntimePlatform::IPhonePlayer}) {
        SimPermissions other(platform, game.dataDir + "/permissions.txt");
        EXPECT_TRUE(other.HasUserAuthorizedPermission(WriteExternalStoragePermission)) << RuntimePlatformName(platform);
    }
}

// A popup that registered again on each enabling would be told several times about one export. The
// term count shows this, while the message would look the same either way.
TEST_F(ScreenshotTest, EnablingThePopupTwiceStillUpdatesItOncePerExport)
{
    Load();
    auto* host = game.Object("Host").GetComponent<ScreenPopupLocalize>();
    host->SetEnabled(false);
    host->SetEnabled(true);
    // Enabling what is already enabled is the repeat that must have no effect. Switching the whole
    // object off and on afterwards covers the second way to enable a component.
    host->SetEnabled(true);
    game.Object("Host").SetActive(false);
    game.Object("Host").SetActive(true);
    game.Frames(1);
    Press();
    game.Frames(2);
    Press();
    game.Frames(2);
    EXPECT_EQ(texts.lookups["ScreenSuccessed"], 2) << "two exports, two updates";

    host->SetEnabled(false);
    Press();
    game.Frames(2);
    EXPECT_EQ(texts.lookups["ScreenSuccessed"], 2) << "a disabled popup hears nothing";
    // The third press still wrote its picture: three files against two updates. The silence comes
    // from the disabled popup and not from an export that never ran.
    EXPECT_EQ(FilesIn(gallery).size(), 3u);
}

TEST_F(ScreenshotTest, APressWithoutAManagerDoesNothingAndReportsNothing)
{
    // Android is the stricter platform here: a press that got as far as the permission check would
    // open a dialog.
    UseApp(app, RuntimePlatform::Android);
    Load(false);
    game.Frames(1);
    // Drops whatever loading the scene logged, so the empty log at the end speaks for the press
    // alone.
    log.Clear();
    Press();
    game.Frames(3);
    EXPECT_EQ(permissions->OpenDialog(), nullptr);
    EXPECT_TRUE(app.captures.empty());
    EXPECT_FALSE(Popup().IsActiveSelf());
    EXPECT_TRUE(log.All().empty());
}

// The clock never moves, so all three exports want the same name. The first gets it plain, the
// next two get _2 and _3. In the sorted list the plain one comes first because a dot sorts before
// an underscore.
TEST_F(ScreenshotTest, PicturesAreNamedByTheLocalTimeAndNeverReplaceEachOther)
{
    Load();
    game.Frames(1);
    Press();
    Press(); // two in one frame
    game.Frames(2);
    Press();
    game.Frames(2);
    EXPECT_EQ(FilesIn(gallery), (std::vector<std::string>{"Pindora_20240305_140709.png", "Pindora_20240305_140709_2.png",
                                                          "Pindora_20240305_140709_3.png"}));
    // A set drops equal contents. If one file were a copy of another, the three names would leave
    // fewer than three entries.
    std::set<std::string> contents;
    for (const std::string& name : FilesIn(gallery)) contents.insert(TestSupport::ReadFile(gallery + "/" + name));
    EXPECT_EQ(contents.size(), 3u) << "each file holds its own picture";
}

TEST_F(ScreenshotTest, EveryFailedExportShowsTheFailureAndLeavesNoPartOfAFile)
{
    struct Case {
        const char* name;
        // Runs on a new rig before its scene is loaded, so it may swap the app, the gallery or the
        // disk.
        std::function<void(Rig&)> arrange;
        const char* reason; // in the warning
    };
    const Case cases[] = {
        {"no picture", [](Rig& t) { t.UseApp(t.game.app()); }, "no picture"},
        {"folder not writable",
         [](Rig& t) {
             // A file where the folder should be: no one, not even root, can write in it.
             fs::create_directories(fs::path(t.gallery).parent_path());
             // The parent folder is created first, but the gallery's own path becomes a plain
             // file, so creating a folder there must fail.
             TestSupport::WriteFile(t.gallery, "not a folder");
         },
         "cannot use the gallery folder"},
        {"full disk, half a picture written",
         [](Rig& t) {
             t.GalleryOnDisk();
             fs::create_directories(t.gallery);
             // The picture is 65,536 + 9 = 65,545 bytes, four times the 16 KiB given to Fill, so
             // the write starts and then runs out of space.
             t.app.padding = 64 * 1024;
             t.disk->Fill(16 * 1024);
         },
         "No space left on device"},
        {"folder gone before the frame ends", [](Rig& t) { t.removeAfterPress = true; }, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A rig for each case, so padding, a full disk or a blocked folder cannot leak into the
        // next one.
        Rig t;
        c.arrange(t);
        t.Load();
        t.game.Frames(1);
        // The first warning is checked below, so warnings from loading have to go before the
        // press.
        t.log.Clear();
        t.Press();
        // The press has already accepted the export but the picture is not written yet. Removing
        // the folder at this point makes the later write fail instead of the check of the folder.
        if (t.removeAfterPress) fs::remove_all(t.gallery);
        t.game.Frames(2);
        EXPECT_TRUE(t.Popup().IsActiveSelf());
        EXPECT_EQ(t.Message(), "Not saved.");
        ASSERT_FALSE(t.log.Warnings().empty());
        EXPECT_NE(t.log.Warnings()[0].find(c.reason), std::string::npos) << t.log.Warnings()[0];
        // In two of the cases the gallery may be a plain file or gone, and then there is no folder
        // to list.
        if (fs::is_directory(t.gallery)) {
            EXPECT_TRUE(FilesIn(t.gallery).empty()) << "nothing half-written stays";
        }
        if (t.disk) {
            // The same export once there is room again: a whole picture under its name.
            t.disk->MakeRoom();
            t.Press();
            t.game.Frames(2);
            EXPECT_EQ(t.Message(), "Saved!\n'Pindora'");
            // The plain name without _2 shows that the failed try did not use it up.
            EXPECT_EQ(FilesIn(t.gallery), std::vector<std::string>{"Pindora_20240305_140709.png"});
            // This is the app's second capture, "picture 2", which is again 9 bytes before the
            // padding: 65,545 in all.
            EXPECT_EQ(fs::file_size(t.gallery + "/Pindora_20240305_140709.png"), 9 + t.app.padding);
        }
    }
}

// Part files of exports that a kill cut short go at the next start; a running copy's part
// and every finished picture stay.
TEST(GalleryLeftoversTest, PartsOfKilledExportsGoAtTheNextStart)
{
    std::string gallery = TestSupport::MakeTempDir();
    // A child that ends at once supplies a process number that was real and no longer runs.
    pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    // The child has to be reaped. Until then it stays in the process table, and its number would
    // still look alive to a check.
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    // The parent of this test process is alive and is not this process, so its number plays the
    // other running copy.
    const std::string dead = std::to_string(ended), running = std::to_string(::getppid());
    // The third name carries this process's own number. No export has started here yet, so such a
    // part can only come from an earlier process that had the same number. The others cover a
    // writer's temporary file and a part without a counter.
    const std::vector<std::string> gone = {".export-" + dead + ".3.png.part", ".export-" + dead + ".1.png.part.tmp." + dead + ".0",
                                           ".export-" + std::to_string(::getpid()) + ".2.png.part", ".export-" + dead + ".png.part"};
    // The last name shares the parts' prefix but is not a part, so a cleanup that matched on the
    // prefix alone would wrongly delete it.
    const std::vector<std::string> kept = {".export-" + running + ".1.png.part", "Pindora_20240305_140709.png", ".export-notes.txt"};
    for (const std::string& name : gone) TestSupport::WriteFile(gallery + "/" + name, "half a picture");
    for (const std::string& name : kept) TestSupport::WriteFile(gallery + "/" + name, "a picture");
    // Constructing the object is the whole start: the cleanup is finished when the constructor
    // returns.
    SimScreenshots screenshots(gallery);
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(gallery), expected);
    fs::remove_all(gallery);
}

// Copies of the game exporting into one gallery in the same second: every press is one
// picture of its own under a name of its own, and each success popup stands for one.
TEST(GalleryLeftoversTest, SeveralCopiesExportingIntoOneGalleryLoseNothingAndCopyNothing)
{
    const std::string gallery = TestSupport::MakeTempDir() + "/Pindora";
    // Each child reports its count through its exit status, which holds 8 bits, so kPresses must
    // stay at 255 or below.
    constexpr int kCopies = 3, kPresses = 15;
    std::vector<pid_t> children;
    for (int copy = 0; copy < kCopies; ++copy) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The count lives outside the inner block, so the rig is destroyed before the child
            // leaves. _exit runs no destructors, and it also keeps the child from going on with
            // the parent's tests.
            int saved = 0;
            {
                Rig t;
                // Each copy numbers its pictures from 1. Without the process number, "picture 1"
                // of two copies would be the same bytes and would look like a lost picture.
                t.app.tag = " of " + std::to_string(::getpid());
                // The rig's own gallery is private to it. This one replaces it with the shared
                // folder, and UseApp then hands the new object to the app.
                t.screenshots = std::make_unique<SimScreenshots>(gallery);
                t.UseApp(t.app);
                t.Load();
                t.game.Frames(1);
                for (int press = 0; press < kPresses; ++press) {
                    // The message and the open window would otherwise stay from the press before
                    // and count a failed export as saved.
                    t.Popup().SetActive(false);
                    t.Press();
                    t.game.Frames(2);
                    saved += t.Popup().IsActiveSelf() && t.Message() == "Saved!\n'Pindora'";
                }
            }
            ::_exit(saved);
        }
        children.push_back(child);
    }
    int saved = 0;
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that crashed has no exit status to add, so the test stops here instead of
        // reading a meaningless count.
        ASSERT_TRUE(WIFEXITED(status));
        saved += WEXITSTATUS(status);
    }
    EXPECT_EQ(saved, kCopies * kPresses) << "every press was saved";
    std::set<std::string> contents;
    std::vector<std::string> names = FilesIn(gallery);
    for (const std::string& name : names) {
        EXPECT_EQ(name.rfind("Pindora_20240305_140709", 0), 0u) << name;
        contents.insert(TestSupport::ReadFile(gallery + "/" + name));
    }
    // With 3 copies and 15 presses there must be 45 files. A leftover part would raise the number
    // and an overwritten picture would lower it.
    EXPECT_EQ(names.size(), size_t(kCopies * kPresses)) << "no part file, no lost picture";
    EXPECT_EQ(contents.size(), names.size()) << "no picture is a copy of another";
    fs::remove_all(fs::path(gallery).parent_path());
}

// Killing the game at any moment of an export leaves whole pictures only: no picture under
// its name is cut short, each reported one is there, and the next start removes the parts.
TEST(GalleryLeftoversTest, KillingTheGameAtAnyMomentOfAnExportLeavesWholePicturesOnly)
{
    // Each run tries other moments for the kill. The seed goes into the failure message so that
    // the same waits can be drawn again, though the system's scheduling still varies.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::string gallery = TestSupport::MakeTempDir() + "/Pindora";
    constexpr size_t kPadding = 256 * 1024; // big enough for a kill to land inside a write
    // Added up over the rounds, as the gallery is: it is not emptied between rounds, so earlier
    // pictures are checked again after each later kill.
    size_t reported = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The child sends one byte per press, 1 for saved, and the parent counts them. The parent
        // closes its own write end, so once the child is dead its last read meets the end of the
        // pipe instead of waiting forever.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Rig t;
            t.app.padding = kPadding;
            t.app.tag = " of " + std::to_string(::getpid());
            t.screenshots = std::make_unique<SimScreenshots>(gallery);
            t.UseApp(t.app);
            t.Load();
            t.game.Frames(1);
            for (;;) {
                // Closing the window does not matter for the count here, which goes by the message
                // alone; it lets each export open the popup anew.
                t.Popup().SetActive(false);
                t.Press();
                t.game.Frames(2);
                char saved = t.Message() == "Saved!\n'Pindora'" ? 1 : 0;
                // The child never leaves this loop by itself unless the pipe breaks. Status 3 is
                // then a normal exit, which the parent's check for a death by signal reports.
                if (::write(fds[1], &saved, 1) != 1) ::_exit(3);
            }
        }
        ::close(fds[1]);
        // Waits for 0 to 5 reports and then up to about 4 milliseconds more, so the kills spread
        // over the start of the child, the writes and the moments between them.
        int wait = int(random() % 6);
        char saved = 0;
        for (int i = 0; i < wait && ::read(fds[0], &saved, 1) == 1; ++i) reported += size_t(saved);
        ::usleep(useconds_t(random() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        // The parent must know that the child is gone before it cleans up, since parts of a
        // running process are left in place.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ended by itself, status " << status;
        while (::read(fds[0], &saved, 1) == 1) reported += size_t(saved);
        ::close(fds[0]);

        SimScreenshots next(gallery); // the next start
        size_t pictures = 0;
        for (const std::string& name : FilesIn(gallery)) {
            // The next start has just removed the parts, so a name with another beginning is one
            // that it missed.
            ASSERT_EQ(name.rfind("Pindora_", 0), 0u) << "left behind: " << name;
            std::string bytes = TestSupport::ReadFile(gallery + "/" + name);
            EXPECT_EQ(bytes.rfind("picture ", 0), 0u) << name;
            // For "picture 1 of 4321" the first dot is at index 17 and a whole file has 262,161
            // bytes, which leaves 262,144, the padding. A file cut short gives less.
            EXPECT_EQ(bytes.size() - bytes.find_first_of('.'), kPadding) << name << " is cut short";
            ++pictures;
        }
        // The killed export may have been named without being reported.
        EXPECT_GE(pictures, reported);
        // The child reports each press before the next, so a kill can hide at most one finished
        // picture per round. Rounds count from 0, so after the first one the margin is 1 and after
        // the twentieth it is 20.
        EXPECT_LE(pictures, reported + round + 1);
    }
    fs::remove_all(fs::path(gallery).parent_path());
}

// ---- P writes a screenshot file ------------------------------------------------------------

const char* MakerScene = R"({"clips": [{"name": "click", "path": "audio/sfx_click.ogg", "length": 0.05}],
  "objects": [{"name": "Speaker", "components": [{"type": "AudioSource"}]},
              {"name": "Maker", "components": [{"type": "ScreenshotsMaker", "superSize": 2, "audioMakeScreenshot": "click"}]}]})";

// Runs the same key press with the sound setting on and then off. The file, the scale and the log
// line must be the same both times; only the click may differ.
TEST_F(ScreenshotTest, PWritesTheScreenSizeAndLocalTimeNamedFileAndClicksOnlyWithTheSoundOn)
{
    // Unusual for a test to set, but these two numbers become the first part of the expected file
    // name.
    game.world().screen.width = 1080;
    game.world().screen.height = 1920;
    game.Load(MakerScene);
    auto* speaker = game.Object("Speaker").GetComponent<AudioSource>();
    const std::string expected = game.dataDir + "/1080_1920_20240305140709.png";
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        game.settings().SetInt("sound", soundOn ? 1 : 0);
        // The log lines are compared as a complete list, so the line from the first pass has to be
        // gone before the second.
        log.Clear();
        size_t before = app.captures.size();
        FrameWithP();
        ASSERT_EQ(app.captures.size(), before + 1);
        EXPECT_EQ(app.captures.back().second, 2.0f) << "at superSize";
        EXPECT_TRUE(fs::exists(expected));
        EXPECT_EQ(log.Lines(LogLevel::Info), (std::vector<std::string>{"Screenshot saved to " + expected}));
        EXPECT_EQ(speaker->OneShotsPlaying(), soundOn ? 1u : 0u);
        // Lets the short click of the first pass end. If it were still playing, the pass with the
        // sound off would count it.
        game.Frames(10);
    }
    EXPECT_EQ(TestSupport::ReadFile(expected), "picture 2") << "the same second's second press replaces the first";
}

// The temporary files carry the final name, ".tmp.", the writer's process number and a counter. As
// with the gallery, the process number decides whether a file is an abandoned one or belongs to a
// running copy.
TEST_F(ScreenshotTest, ScreenshotsAKilledRunWasWritingGoAtTheNextStart)
{
    pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string dead = game.dataDir + "/1080_1920_20240305140709.png.tmp." + std::to_string(ended) + ".0";
    const std::string running = game.dataDir + "/1080_1920_20240305140710.png.tmp." + std::to_string(::getppid()) + ".0";
    const std::string finished = game.dataDir + "/1080_1920_20240305140708.png";
    for (const std::string& name : {dead, running, finished}) TestSupport::WriteFile(name, "a picture");
    // The files are in place before the load, and loading the maker's scene is what removes the
    // abandoned one.
    game.Load(MakerScene);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(finished));
}

TEST_F(ScreenshotTest, TheObjectsAfterTheMakerInItsSceneAreStillCreated)
{
    // The maker leaves its scene for the kept-alive objects while the scene is being created.
    game.Load(R"({"objects": [{"name": "Maker", "components": [{"type": "ScreenshotsMaker"}]},
                              {"name": "Next", "components": [{"type": "AudioSource"}]},
                              {"name": "Last", "components": [{"type": "AudioSource"}]}]})");
    // Two objects follow the maker for a reason: if its leaving shifted the list being walked,
    // "Next" would be skipped while "Last" could still be created.
    for (const char* name : {"Next", "Last"}) EXPECT_TRUE(game.Object(name).GetComponent<AudioSource>()->IsAwake()) << name;
}

TEST_F(ScreenshotTest, ALaterScreenshotsMakerRemovesItselfAndTheFirstKeepsWriting)
{
    game.Load(MakerScene);
    auto* first = Tovi::ScreenshotsMaker::Instance(game.world());
    ASSERT_NE(first, nullptr);
    // The first maker outlives this load because it has moved to the kept-alive objects, so the
    // newcomer meets it.
    game.Load(R"({"objects": [{"name": "Second", "components": [{"type": "ScreenshotsMaker"}]}]})");
    game.Frames(1);
    EXPECT_EQ(game.world().Find("Second"), nullptr);
    EXPECT_EQ(Tovi::ScreenshotsMaker::Instance(game.world()), first);
    FrameWithP();
    // Both makers would answer the same key, so a second one still at work would show as a second
    // capture.
    EXPECT_EQ(app.captures.size(), 1u) << "one file, from the first";
}

} // namespace

namespace {

// The shipped scene's result popup, with the shipped terms.
TEST(ScreenshotPopupTest, TheShippedPopupFollowsALanguageChangeAndGameDressUpShowsAndClosesIt)
{
    // Declared before the game so that it is destroyed after it; the app keeps only a pointer to
    // it.
    SimLocalization texts;
    ASSERT_EQ(texts.LoadFolder(DRESSUP_CONTENT_DIR "/localization"), "");
    TestSupport::Game game;
    game.app().localization = &texts;
    game.Load(TestSupport::ReadFile(DressUpApp::ShippedScene()));
    game.Frames(1);
    auto* popup = game.world().FindObjectOfType<ScreenPopupLocalize>();
    ASSERT_NE(popup, nullptr);
    SceneObject& window = game.Object("Canvas/SafeArea/PopupScreenshot");
    // Looks the text up and copies it at each call, so every check sees the current message.
    auto message = [&] { return game.Object("Canvas/SafeArea/PopupScreenshot/Window/Message").GetComponent<Text>()->text; };

    // The callbacks are called directly, so this tests the popup's text and window without writing
    // a picture.
    popup->ExportSuccessCallback({1080, 1920});
    EXPECT_EQ(message(), "Your look is saved to the gallery!\n'Pindora'");
    // No frame runs between the change and the check, so the open popup must rewrite its text
    // while the language is being set.
    ASSERT_TRUE(texts.SetCurrentLanguage("pt"));
    EXPECT_EQ(message(), "O seu visual foi salvo na galeria!\n'Pindora'") << "the open popup speaks the new language";
    popup->ExportFailurePermissionCallback();
    EXPECT_EQ(message(), "Não foi possível salvar a imagem.");
    popup->CloseScreenshotStatusPopup();
    EXPECT_FALSE(window.IsActiveSelf());
    // The change goes to a closed popup this time. Refreshing its text must not open the window
    // again.
    ASSERT_TRUE(texts.SetCurrentLanguage("en"));
    EXPECT_FALSE(window.IsActiveSelf()) << "a closed popup stays closed";

    // The game's controller works on the same window and message object as the popup component.
    auto* controller = game.world().FindObjectOfType<Tovi::SlotDecorator::GameDressUp>();
    ASSERT_NE(controller, nullptr);
    controller->ShowScreenshotStatusPopup("Hello");
    EXPECT_TRUE(window.IsActiveSelf());
    EXPECT_EQ(message(), "Hello");
    controller->CloseScreenshotStatusPopup();
    EXPECT_FALSE(window.IsActiveSelf());
}

// The stand-in's dialog over the game: a press on its button answers, and nothing of the
// press reaches the game under it.
TEST(PermissionDialogTest, APressOnAllowAnswersAndTheGameSeesNoPress)
{
    std::string dir = TestSupport::MakeTempDir();
    Screen screen;
    // Laid out for the same screen that is later passed to BeginFrame, so the targets match what
    // the dialog tests presses against.
    PermissionDialogLayout layout = LayOutPermissionDialog(screen.width, screen.height);
    struct Case {
        const char* name;
        DialogRect target;
        // No value means that the press hits no button and the dialog stays open.
        std::optional<bool> answer;
    };
    // The third target is the message area: inside the dialog, but not a button.
    const Case cases[] = {{"allow", layout.allow, true}, {"deny", layout.deny, false}, {"beside", layout.message, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without saved answers. Otherwise the grant from "allow" would still be
        // on file in the "deny" case.
        std::filesystem::remove(dir + "/permissions.txt");
        SimPermissions permissions(RuntimePlatform::Android, dir + "/permissions.txt");
        permissions.RequestUserPermission(WriteExternalStoragePermission);
        ASSERT_NE(permissions.OpenDialog(), nullptr);
        Input input;
        // Input counts from the bottom left; the dialog is laid out from the top left.
        Vector2 at{c.target.x + c.target.width / 2, float(screen.height) - (c.target.y + c.target.height / 2)};
        // The press is given both as a touch and as a mouse button, since the game under the
        // dialog could react to either one.
        input.touches.push_back({0, at, TouchPhase::Began});
        input.mouseButtonDown = true;
        input.mousePosition = {at.x, at.y, 0};
        permissions.BeginFrame(input, screen);
        EXPECT_EQ(permissions.OpenDialog() == nullptr, c.answer.has_value());
        EXPECT_EQ(permissions.HasUserAuthorizedPermission(WriteExternalStoragePermission), c.answer.value_or(false));
        // Holds for the press beside the buttons too: while the dialog is open, it takes the press
        // even when that answers nothing.
        EXPECT_FALSE(input.mouseButtonDown);
        EXPECT_EQ(input.touches[0].phase, TouchPhase::Canceled);
    }
    std::filesystem::remove_all(dir);
}

// Each kind of damage to the answers file against what the player keeps: the answers that
// still read, the file itself, and whether a new answer is kept.
TEST(PermissionDialogTest, EveryDamageKeepsTheAnswersThatReadAndTheFileItself)
{
    const std::string storage = WriteExternalStoragePermission;
    const std::string damaged = "garbage\nandroid.permission.CAMERA granted\n" + storage + " maybe\n";
    // Puts a folder at each name a damaged file could be moved to: ".bad", then ".bad.1" and so on
    // up to kKeptDamagedFiles - 1. The inner folder keeps them from being empty, because a rename
    // cannot replace such a folder.
    auto blockRescue = [](const std::string& path) {
        for (int n = 0; n < kKeptDamagedFiles; ++n) fs::create_directories(path + ".bad" + (n ? "." + std::to_string(n) : "") + "/inside");
    };
    struct Case {
        const char* name;
        // When empty, no file is written and the setup function alone decides what is at the path.
        std::string bytes;
        std::function<void(const std::string&)> arrange;
        bool cameraKept;   // the one good answer reads
        const char* named; // in the one warning
        bool keptAside;    // the file went to ".bad"; else it stays where it was
        bool saves;        // a new answer is kept
    };
    const Case cases[] = {
        {"damaged lines", damaged, nullptr, true, "(line 1, 3); kept as", true, true},
        {"damaged lines, nowhere to keep it", damaged, blockRescue, true, "could not keep it", false, false},
        {"a folder in its place", "", [](const std::string& path) { fs::create_directories(path + "/inside"); }, false,
         "is a folder", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = TestSupport::MakeTempDir();
        std::string path = dir + "/permissions.txt";
        if (!c.bytes.empty()) TestSupport::WriteFile(path, c.bytes);
        if (c.arrange) c.arrange(path);
        TestSupport::WriteFile(path + ".part", "left by an older version"); // its fixed part name
        // Opened before the permissions are built, because the warning comes while the file is
        // being read.
        TestSupport::LogCapture log;
        {
            // The object lives in a block of its own so that it is gone before another one reads
            // the path as the next start would.
            SimPermissions permissions(RuntimePlatform::Android, path);
            EXPECT_EQ(permissions.HasUserAuthorizedPermission("android.permission.CAMERA"), c.cameraKept);
            EXPECT_FALSE(permissions.HasUserAuthorizedPermission(storage)) << "asked again";
            ASSERT_EQ(log.Warnings().size(), 1u);
            EXPECT_NE(log.Warnings()[0].find(c.named), std::string::npos) << log.Warnings()[0];
            if (!c.bytes.empty()) {
                // The damaged bytes must survive unchanged, either moved aside or still at their
                // first place.
                EXPECT_EQ(TestSupport::ReadFile(c.keptAside ? path + ".bad" : path), c.bytes);
            }
            EXPECT_EQ(permissions.CanSave(), c.saves);
            permissions.RequestUserPermission(storage);
            ASSERT_TRUE(permissions.AnswerDialog(true));
            EXPECT_TRUE(permissions.HasUserAuthorizedPermission(storage)) << "the run goes on with the answer";
        }
        // Counted before the next object is built, so that the warnings of a second reading of the
        // file are not mixed in.
        EXPECT_EQ(log.Warnings().size(), 1u) << "nothing more to say: " << log.Warnings().back();
        SimPermissions again(RuntimePlatform::Android, path);
        // Where the file could not be moved aside, the grant lasted for that run only and the next
        // start has to ask again.
        EXPECT_EQ(again.HasUserAuthorizedPermission(storage), c.saves);
        if (c.saves) {
            // The new file holds the good old answer and the new one. The damaged lines are left
            // out, as they live on in the ".bad" file.
            EXPECT_EQ(TestSupport::ReadFile(path), "android.permission.CAMERA granted\n" + storage + " granted\n");
        } else if (!c.bytes.empty()) {
            EXPECT_EQ(TestSupport::ReadFile(path), c.bytes) << "the only copy stays";
        }
        EXPECT_FALSE(fs::exists(path + ".part"));
        for (const std::string& name : FilesIn(dir)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        fs::remove_all(dir);
    }
}

// Answers that cannot be read are no answers, but they stay: nothing is written over them.
TEST(PermissionDialogTest, AnUnreadableAnswerFileIsLeftAloneAndAskedAgainWithOneWarning)
{
    std::string dir = TestSupport::MakeTempDir();
    std::string path = dir + "/permissions.txt";
    const std::string saved = std::string(WriteExternalStoragePermission) + " denied\n";
    TestSupport::WriteFile(path, saved);
    fs::permissions(path, fs::perms::none);
    // The folder is opened to everyone because replacing a file needs rights on its folder, not on
    // the file. The child could therefore overwrite the answers, and only the code's own restraint
    // keeps them.
    fs::permissions(dir, fs::perms::all);
    // Permission bits do not stop root, so the check runs in a child without those rights. It
    // returns its finding as text for the parent to compare, since a failed expectation inside the
    // child would not count in the parent's test.
    std::string report = TestSupport::InChildWithoutRights([&]() -> std::string {
        TestSupport::LogCapture log;
        SimPermissions permissions(RuntimePlatform::Android, path);
        if (permissions.CanSave()) return "expected a run that keeps its answers in memory";
        permissions.RequestUserPermission(WriteExternalStoragePermission);
        if (!permissions.AnswerDialog(true)) return "no dialog";
        if (log.Warnings().size() != 1 || log.Warnings()[0].find("Permission denied") == std::string::npos)
            return "expected one warning naming the denied read";
        return "";
    });
    EXPECT_EQ(report, "");
    // Gives the owner reading rights back, so that the parent can compare the bytes even when it
    // is not root.
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(TestSupport::ReadFile(path), saved);
    // The single name also shows that no copy was set aside and no temporary file was left.
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"permissions.txt"});
    fs::remove_all(dir);
}

// A full disk: the answer holds for the run, one warning, and the next answer is kept once
// there is room.
TEST(PermissionDialogTest, AnAnswerTheFullDiskRefusedIsKeptWithTheNextOne)
{
    TestSupport::FullableDisk disk;
    std::string path = disk.Path() + "/permissions.txt";
    TestSupport::LogCapture log;
    SimPermissions permissions(RuntimePlatform::Android, path);
    disk.Fill();
    permissions.RequestUserPermission("android.permission.CAMERA");
    // The answer is accepted although saving it fails; only the warning tells of the failure.
    ASSERT_TRUE(permissions.AnswerDialog(false));
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find(std::strerror(ENOSPC)), std::string::npos) << log.Warnings()[0];
    // A failed save must not leave an empty or partial file, which the next start would read as
    // damage.
    EXPECT_FALSE(fs::exists(path));
    disk.MakeRoom();
    permissions.RequestUserPermission(WriteExternalStoragePermission);
    ASSERT_TRUE(permissions.AnswerDialog(true));
    // The second save writes the complete set of answers, so the refused one reaches the disk with
    // it.
    EXPECT_EQ(TestSupport::ReadFile(path),
              "android.permission.CAMERA denied\n" + std::string(WriteExternalStoragePermission) + " granted\n");
    EXPECT_EQ(log.Warnings().size(), 1u);
}

} // namespace

namespace {

TEST(GalleryFolderTest, TheUserDirsFileNamesThePicturesFolderInItsTwoForms)
{
    // Pairs of file text and expected folder, where an empty folder means none was found. Leading
    // blanks, a Windows line end and a trailing slash are accepted, and the last of two entries
    // wins. An unquoted value, a relative path, another variable or a shell command is refused,
    // not expanded.
    const std::pair<const char*, const char*> cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ana/Bilder"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/media/photos/\"\r\n", "/media/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},                     // switched off
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ana/b"},
        {"XDG_PICTURES_DIR=$HOME/Unquoted\n", ""},
        {"XDG_PICTURES_DIR=\"relative/dir\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/$(rm -rf ~)\"\n", ""},
        {"XDG_PICTURES_DIR=\"$OTHER/x\"\n", ""},
        {"XDG_PICTURES_DIR=\"\"\n", ""},
        {"", ""},
    };
    // The home folder is passed in, so the result does not depend on the machine running the test.
    for (const auto& [text, folder] : cases) EXPECT_EQ(SimScreenshots::PicturesDirFromUserDirs(text, "/home/ana"), folder) << text;
}

} // namespace
