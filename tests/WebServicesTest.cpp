// The browser's platform services that need no browser: the storage's copy schedule and the
// durable writes that drive it, the language choice, the page opener's address check and the
// gallery's download. What calls into the page is exercised in headless Chromium.
#include <filesystem>
#include <fstream>
#include <limits>

#include "TestSupport.h"
#include "looks/LookFile.h"
#include "platform/backends/web/WebAppServices.h"
#include "platform/backends/web/WebLanguage.h"
#include "platform/backends/web/WebScreenshots.h"
#include "platform/backends/web/WebStorageSync.h"
#include "platform/runtime/DurableFile.h"
#include "platform/runtime/SettingsStore.h"
#include "platform/sim/SimPermissions.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Records what the durable writer tells while alive.
struct WrittenPaths {
    std::vector<std::string> paths;
    // The observer captures this object's address, so the object must stay where it is while the
    // observer is installed.
    WrittenPaths()
    {
        SetDurableWriteObserver([this](const std::string& path) { paths.push_back(path); });
    }
    // Without this reset, the next durable write after the test would push into a vector that is
    // gone.
    ~WrittenPaths() { SetDurableWriteObserver(nullptr); }
};

} // namespace

TEST(DurableWriteObserver, EachStoreOfTheDataFolderTellsItsWrite)
{
    std::string data = TestSupport::MakeTempDir();
    WrittenPaths written;

    SettingsStore settings(data + "/settings.json");
    settings.SetInt("music", 0);
    // Asserted, not just expected: if a store's write failed, the list compared at the end would
    // say nothing about the observer.
    ASSERT_TRUE(settings.Flush());
    Tovi::Looks::LookFile looks(data + "/looks.json");
    ASSERT_TRUE(looks.Write({}));
    SimPermissions permissions(RuntimePlatform::Android, data + "/permissions.txt");
    permissions.RequestUserPermission(WriteExternalStoragePermission);
    ASSERT_TRUE(permissions.AnswerDialog(true));

    // Comparing the whole list fixes the order, the final file names and the count. A store that
    // told one write twice, such as the permissions on both the request and the answer, would fail
    // here.
    EXPECT_EQ(written.paths, (std::vector<std::string>{data + "/settings.json", data + "/looks.json", data + "/permissions.txt"}));
}

TEST(DurableWriteObserver, TellsADamagedFilesCopyAndNoFailedWrite)
{
    std::string data = TestSupport::MakeTempDir();
    TestSupport::WriteFile(data + "/settings.json", "not json");
    WrittenPaths written;
    // The observer has to be in place before this line, because the copy is made inside the
    // constructor.
    SettingsStore settings(data + "/settings.json"); // keeps the damaged file aside
    // Stops the test on an empty list, where front() would be undefined behaviour.
    ASSERT_FALSE(written.paths.empty());
    EXPECT_EQ(written.paths.front(), data + "/settings.json.bad");

    written.paths.clear();
    fs::create_directories(data + "/taken");
    // A folder where the file should go: the rename fails, nothing changed.
    EXPECT_FALSE(WriteFileDurably(data + "/taken", "x").Ok());
    EXPECT_TRUE(written.paths.empty());
}

TEST(WebStorageSync, AWriteInTheFolderAsksForOneCopy)
{
    // The trailing slash is deliberate: the other schedule tests pass "/data", and both forms must
    // match the same files.
    WebStorageSync sync("/data/");
    sync.Loaded(true);
    EXPECT_FALSE(sync.Pending());
    EXPECT_TRUE(sync.NextDue().IsNever());

    // Each path misses the folder in its own way: elsewhere entirely, the same first letters
    // without a separator, shorter than the folder's name, and relative instead of absolute.
    for (const char* outside : {"/tmp/x.png", "/data2/settings.json", "/dat", "data/settings.json"}) EXPECT_FALSE(sync.NoteWritten(outside)) << outside;
    EXPECT_FALSE(sync.Pending());
    EXPECT_TRUE(sync.NoteWritten("/data/settings.json"));
    EXPECT_TRUE(sync.NoteWritten("/data/looks.json"));
    EXPECT_TRUE(sync.NextDue().IsNow());
    ASSERT_TRUE(sync.ShouldStart(5));
    sync.Started(5);
    EXPECT_FALSE(sync.ShouldStart(5)); // the two writes go in one copy
    // While a copy runs nothing is due, even with no failure behind it; what comes next is settled
    // when Finished is called.
    EXPECT_TRUE(sync.NextDue().IsNever());
    sync.Finished(true);
    EXPECT_FALSE(sync.Pending());
    EXPECT_FALSE(sync.ShouldStart(6));
}

TEST(WebStorageSync, AWriteDuringACopyWaitsForItsEnd)
{
    WebStorageSync sync("/data");
    sync.Loaded(true);
    (void)sync.NoteWritten("/data/settings.json");
    // Started takes up the changes noted so far. The write after it may have missed the running
    // copy, so it counts towards the next one.
    sync.Started(1);
    (void)sync.NoteWritten("/data/settings.json");
    EXPECT_TRUE(sync.Pending());
    EXPECT_FALSE(sync.ShouldStart(1)); // one copy at a time
    sync.Finished(true);
    // A success imposes no wait: the next copy may start 0.1 seconds after the last one started.
    EXPECT_TRUE(sync.ShouldStart(1.1));
}

TEST(WebStorageSync, AFolderThatWasNotReadBackIsNeverCopiedOut)
{
    // Copying the empty folder of a failed read would delete the player's saved files.
    WebStorageSync sync("/data");
    sync.Loaded(false);
    (void)sync.NoteWritten("/data/settings.json");
    EXPECT_FALSE(sync.Pending());
    // Infinity lies past any retry wait, so a refusal here shows that copying is off altogether
    // and not merely postponed.
    EXPECT_FALSE(sync.ShouldStart(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(sync.NextDue().IsNever());
}

TEST(WebStorageSync, AFailedCopyIsTriedAgainLaterAndLater)
{
    WebStorageSync sync("/data");
    sync.Loaded(true);
    (void)sync.NoteWritten("/data/settings.json");
    // With the waits below, the copies start at 10, 11, 13, 17, 25, 41, 73 and 133, and the loop
    // leaves start at 193. Doubling alone would make the seventh wait 64; it is held at 60.
    double start = 10;
    // Waits after the start of each failed copy: 1, 2, 4, ... up to a minute.
    for (double wait : {1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 60.0, 60.0}) {
        ASSERT_TRUE(sync.ShouldStart(start)) << wait;
        sync.Started(start);
        sync.Finished(false);
        EXPECT_TRUE(sync.Pending()) << "the changes still wait";
        // Just before the due time the answer is still no. The next round asks at exactly the due
        // time and must get a yes, so the limit itself is included.
        EXPECT_FALSE(sync.ShouldStart(start + wait - 0.01)) << wait;
        FrameDue due = sync.NextDue();
        EXPECT_EQ(due.clock, FrameDue::Clock::Real);
        // The wait counts from the time given to Started; Finished is told no time.
        EXPECT_DOUBLE_EQ(due.at, start + wait);
        // A page being hidden does not wait.
        EXPECT_TRUE(sync.ShouldStart(std::numeric_limits<double>::infinity()));
        start += wait;
    }
    sync.Started(start);
    sync.Finished(true);
    EXPECT_EQ(sync.FailuresInARow(), 0);
    (void)sync.NoteWritten("/data/settings.json");
    // Asked at the very moment the last copy started, so a wait left over from the failures would
    // show up as a refusal.
    EXPECT_TRUE(sync.ShouldStart(start)) << "a success ends the waits";
}

TEST(WebLanguage, TheFirstPreferredLanguageWithTextsWins)
{
    const std::vector<std::string> shipped = {"en", "de", "es", "fr", "pt"};
    // A tag is cut at "-" or "_" and compared without regard to case: "pt-BR" gives "pt", "fr_CA"
    // gives "fr" and "ES" gives "es". The player's order decides, not the shipped order, so
    // "de-AT" beats "fr" once "ja-JP" has found nothing.
    const struct {
        std::vector<std::string> preferred;
        const char* chosen;
    } cases[] = {
        {{"pt-BR", "en-US"}, "pt"},
        {{"ja-JP", "de-AT", "fr"}, "de"},  // the first the game has, not the first
        {{"ES"}, "es"},
        {{"fr_CA"}, "fr"},
        {{"*", "", "12", "es"}, "es"},     // what is no tag is passed over
        {{"it-IT", "ja"}, "en"},           // none shipped
        {{}, "en"},
        {{"english"}, "en"},               // too long for a code: none
    };
    for (const auto& c : cases) {
        std::string list;
        // The brackets keep an empty tag visible in a failure message, as in "[*][][12][es]".
        for (const std::string& tag : c.preferred) list += "[" + tag + "]";
        EXPECT_EQ(ShippedLanguageFor(c.preferred, shipped), c.chosen) << list;
    }
}

TEST(WebAppServices, OpensPlainHttpsAddressesOnly)
{
    TestSupport::LogCapture log;
    std::vector<std::string> opened;
    // Captured by reference below, so changing it later changes what the same opener answers.
    bool browserAllows = true;
    WebAppServices app([&](const std::string& url) {
        opened.push_back(url);
        return browserAllows;
    }, nullptr);

    for (const char* refused : {"javascript:alert(1)", "http://tovi.games", "data:text/html,<b>", "https://", "https://a b",
                                "https://a\"onload=x", "https://a\nhttps://b", "HTTPS://tovi.games", "file:///etc/passwd"})
        EXPECT_FALSE(app.OpenURL(refused)) << refused;
    // Refusal comes before the opener is called, so the browser never sees these addresses.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(app.openedUrls.empty());
    // One warning for each of the nine addresses above.
    EXPECT_EQ(log.Warnings().size(), 9u);

    EXPECT_TRUE(app.OpenURL("https://tovi.games/privacy-policy"));
    browserAllows = false;
    // Drops the nine earlier warnings, so the count below belongs to the blocked popup alone.
    log.Clear();
    EXPECT_FALSE(app.OpenURL("https://www.patreon.com/tovigames")) << "a blocked popup is no success";
    // The blocked address is listed too, because the opener records it before answering false.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://tovi.games/privacy-policy", "https://www.patreon.com/tovigames"}));
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("https://www.patreon.com/tovigames"), std::string::npos);
}

namespace {

// A page's gallery: captures write a small picture; the download is recorded or refused.
struct DownloadRig {
    // Members are built in the order declared, so the folder exists before screenshots receives
    // its path. The callbacks below capture this, so a rig must not be copied or moved.
    std::string scratch = TestSupport::MakeTempDir();
    struct Download {
        std::string name, bytes;
    };
    std::vector<Download> downloads;
    // Empty means the download was accepted.
    std::string refusal;      // what the browser says, when it refuses
    bool captureFails = false;
    // The single-digit minute and second show the padding in the file name: 21:05:09 becomes
    // 210509.
    FixedLocalClock clock{{2026, 12, 31, 21, 5, 9}};
    WebAppServices app{nullptr, [this](const std::string& path, float, const CaptureView&) -> CaptureResult {
                           // Returns before writing, so a failed capture leaves no picture in the
                           // scratch folder.
                           if (captureFails) return {false, 0, 0, "the canvas is gone"};
                           TestSupport::WriteFile(path, "PNG of the look");
                           return {true, 720, 1280, ""};
                       }};
    WebScreenshots screenshots{scratch, [this](const std::string& name, const std::string& bytes) {
                                   downloads.push_back({name, bytes});
                                   return refusal;
                               }};
    World world;
    std::vector<ExportResult> results;

    DownloadRig()
    {
        app.clock = &clock;
        app.InstallInto(world);
    }
    void Export()
    {
        screenshots.CaptureAndExport(world, 1, {}, [this](const ExportResult& r) { results.push_back(r); });
        // Holds only for the first export of a rig, since results is never cleared; each test case
        // builds its own.
        EXPECT_TRUE(results.empty()) << "the answer never comes inside the call";
        world.RunFrame(); // captured at the frame's end
        world.RunFrame(); // the answer drains
    }
};

} // namespace

TEST(WebScreenshots, ThePictureDownloadsUnderTheDesktopsName)
{
    DownloadRig rig;
    rig.Export();
    ASSERT_EQ(rig.downloads.size(), 1u);
    EXPECT_EQ(rig.downloads[0].name, "Pindora_20261231_210509.png");
    EXPECT_EQ(rig.downloads[0].bytes, "PNG of the look");
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_TRUE(rig.results[0].ok);
    EXPECT_EQ(rig.results[0].file, "Pindora_20261231_210509.png");
    EXPECT_EQ(rig.results[0].resolution, (ExportedResolution{720, 1280}));
    EXPECT_TRUE(fs::is_empty(rig.scratch)) << "the scratch picture is removed";
}

TEST(WebScreenshots, AFailedCaptureOrARefusedDownloadIsReportedAsAFailure)
{
    {
        // The block gives each case a fresh rig and ends its log capture before the next one
        // begins.
        DownloadRig rig;
        TestSupport::LogCapture log;
        rig.captureFails = true;
        rig.Export();
        EXPECT_TRUE(rig.downloads.empty());
        ASSERT_EQ(rig.results.size(), 1u);
        EXPECT_FALSE(rig.results[0].ok);
        // The capture's own message arrives unchanged, while the refusal below need only be
        // contained in the error.
        EXPECT_EQ(rig.results[0].error, "the canvas is gone");
        EXPECT_EQ(log.Warnings().size(), 1u);
    }
    {
        DownloadRig rig;
        TestSupport::LogCapture log;
        rig.refusal = "downloads are blocked";
        rig.Export();
        ASSERT_EQ(rig.results.size(), 1u);
        EXPECT_FALSE(rig.results[0].ok);
        EXPECT_NE(rig.results[0].error.find("downloads are blocked"), std::string::npos);
        // A refused download must not leave its picture behind either.
        EXPECT_TRUE(fs::is_empty(rig.scratch));
        EXPECT_EQ(log.Warnings().size(), 1u);
    }
}
