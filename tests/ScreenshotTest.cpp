// The gallery export (camera button, result popup, the screenshot package's stand-in and the
// storage permission) and the P-key screenshot writer, on headless Worlds whose app writes a
// small file for a picture.
#include <filesystem>
#include <fstream>
#include <set>

#include "TestSupport.h"
#include "platform/audio/AudioSource.h"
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

// An app whose screen can be captured: a picture is a small file; or the disk fills half way.
class PictureApp : public AppServices {
public:
    enum class Disk { Fine, Full } disk = Disk::Fine;
    std::vector<std::pair<std::string, float>> captures;

protected:
    CaptureResult WriteCapture(const std::string& path, float scale) override
    {
        captures.push_back({path, scale});
        std::ofstream out(path, std::ios::binary);
        if (!out) return {false, 0, 0, "cannot create " + path};
        out << "picture " << captures.size();
        if (disk == Disk::Full) return {false, 0, 0, "No space left on device"};
        return {true, int(1080 * scale), int(1920 * scale), ""};
    }
};

// Counts what the popup asks the package for: one lookup of a term per popup update.
class CountingLocalization : public Localization {
public:
    std::map<std::string, int, std::less<>> lookups;
    std::string GetTranslation(std::string_view term) override
    {
        ++lookups[std::string(term)];
        return term == "ScreenSuccessed" ? "Saved!" : term == "ScreenFailed" ? "Not saved." : std::string(term);
    }
    const std::string& CurrentLanguage() const override { return language; }
    bool SetCurrentLanguage(std::string_view) override { return false; }
    std::vector<std::string> Languages() const override { return {"en"}; }
    std::string LanguageName(std::string_view) const override { return "English"; }
    std::string language = "en";
};

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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
    static const std::string without = [] {
        std::string s = with;
        s.erase(s.find(R"({"name": "Manager")"), std::string(R"({"name": "Manager", "components": [{"type": "ScreenshotManager"}]},)").size());
        return s;
    }();
    return withManager ? with.c_str() : without.c_str();
}

// A headless game with the phone's packages, a fixed clock and a screen that can be captured.
struct Rig {
    Rig()
    {
        screenshots = std::make_unique<SimScreenshots>(gallery);
        UseApp(app);
    }
    // The services outlive the game, whose components use them to the end.
    PictureApp app;
    CountingLocalization texts;
    FixedLocalClock clock{{2024, 3, 5, 14, 7, 9}};
    std::unique_ptr<SimScreenshots> screenshots;
    std::unique_ptr<SimPermissions> permissions;
    TestSupport::Game game;
    std::string gallery = game.dataDir + "/Pictures/Pindora";
    TestSupport::LogCapture log;
    bool removeAfterPress = false;

    void UseApp(AppServices& services, RuntimePlatform platform = RuntimePlatform::Desktop)
    {
        services.persistentDataPath = game.dataDir;
        services.platform = platform;
        services.clock = &clock;
        services.localization = &texts;
        services.screenshots = screenshots.get();
        permissions = std::make_unique<SimPermissions>(platform, game.dataDir + "/permissions.txt");
        services.permissions = permissions.get();
        services.InstallInto(game.world());
    }
    void Load(bool withManager = true) { game.Load(ScreenScene(withManager)); }
    void Press() { game.Object("Canvas/BtnShot").GetComponent<Button>()->Press(); }
    SceneObject& Popup() { return game.Object("Canvas/Popup"); }
    std::string Message() { return game.Object("Canvas/Popup/Window/Message").GetComponent<Text>()->text; }
    void FrameWithP()
    {
        game.world().input.BeginFrame();
        game.world().input.keysDown.push_back(KeyCode::P);
        game.world().RunFrame();
    }
};

class ScreenshotTest : public ::testing::Test, protected Rig {};

TEST_F(ScreenshotTest, OnAndroidTheFirstPressOnlyAsksAndAPressAfterAllowCaptures)
{
    UseApp(app, RuntimePlatform::Android);
    Load();
    game.Frames(1);
    Press();
    game.Frames(3);
    ASSERT_NE(permissions->OpenDialog(), nullptr) << "the system asks";
    EXPECT_EQ(permissions->OpenDialog()->permission, "android.permission.WRITE_EXTERNAL_STORAGE");
    EXPECT_TRUE(app.captures.empty());
    EXPECT_FALSE(Popup().IsActiveSelf());

    // Answered after the press: still nothing is captured for it.
    ASSERT_TRUE(permissions->AnswerDialog(true));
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
    EXPECT_EQ(game.Object("Canvas/BtnShot").GetComponent<ScreenshotButton>()->GetUserPermission(), -1);
}

TEST_F(ScreenshotTest, ADeniedPermissionIsAskedForAgainAndDesktopAndIosNeverAsk)
{
    UseApp(app, RuntimePlatform::Android);
    Load();
    game.Frames(1);
    Press();
    ASSERT_TRUE(permissions->AnswerDialog(false));
    Press();
    EXPECT_NE(permissions->OpenDialog(), nullptr) << "asked again";
    game.Frames(2);
    EXPECT_TRUE(app.captures.empty());

    for (RuntimePlatform platform : {RuntimePlatform::Desktop, RuntimePlatform::IPhonePlayer}) {
        SimPermissions other(platform, game.dataDir + "/permissions.txt");
        EXPECT_TRUE(other.HasUserAuthorizedPermission(WriteExternalStoragePermission)) << RuntimePlatformName(platform);
    }
}

TEST_F(ScreenshotTest, EnablingThePopupTwiceStillUpdatesItOncePerExport)
{
    Load();
    auto* host = game.Object("Host").GetComponent<ScreenPopupLocalize>();
    host->SetEnabled(false);
    host->SetEnabled(true);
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
    EXPECT_EQ(FilesIn(gallery).size(), 3u);
}

TEST_F(ScreenshotTest, APressWithoutAManagerDoesNothingAndReportsNothing)
{
    UseApp(app, RuntimePlatform::Android);
    Load(false);
    game.Frames(1);
    log.Clear();
    Press();
    game.Frames(3);
    EXPECT_EQ(permissions->OpenDialog(), nullptr);
    EXPECT_TRUE(app.captures.empty());
    EXPECT_FALSE(Popup().IsActiveSelf());
    EXPECT_TRUE(log.All().empty());
}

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
    std::set<std::string> contents;
    for (const std::string& name : FilesIn(gallery)) contents.insert(TestSupport::ReadFile(gallery + "/" + name));
    EXPECT_EQ(contents.size(), 3u) << "each file holds its own picture";
}

TEST_F(ScreenshotTest, EveryFailedExportShowsTheFailureAndLeavesNoPartOfAFile)
{
    struct Case {
        const char* name;
        std::function<void(Rig&)> arrange;
        const char* reason; // in the warning
    };
    const Case cases[] = {
        {"no picture", [](Rig& t) { t.UseApp(t.game.app()); }, "no picture"},
        {"folder not writable",
         [](Rig& t) {
             // A file where the folder should be: no one, not even root, can write in it.
             fs::create_directories(fs::path(t.gallery).parent_path());
             TestSupport::WriteFile(t.gallery, "not a folder");
         },
         "cannot use the gallery folder"},
        {"full disk", [](Rig& t) { t.app.disk = PictureApp::Disk::Full; }, "No space left on device"},
        {"folder gone before the frame ends",
         [](Rig& t) { t.removeAfterPress = true; },
         "cannot create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig t;
        c.arrange(t);
        t.Load();
        t.game.Frames(1);
        t.log.Clear();
        t.Press();
        if (t.removeAfterPress) fs::remove_all(t.gallery);
        t.game.Frames(2);
        EXPECT_TRUE(t.Popup().IsActiveSelf());
        EXPECT_EQ(t.Message(), "Not saved.");
        ASSERT_FALSE(t.log.Warnings().empty());
        EXPECT_NE(t.log.Warnings()[0].find(c.reason), std::string::npos) << t.log.Warnings()[0];
        if (fs::is_directory(t.gallery)) {
            EXPECT_TRUE(FilesIn(t.gallery).empty()) << "nothing half-written stays";
        }
    }
}

// ---- P writes a screenshot file ------------------------------------------------------------

const char* MakerScene = R"({"clips": [{"name": "click", "path": "audio/sfx_click.ogg", "length": 0.05}],
  "objects": [{"name": "Speaker", "components": [{"type": "AudioSource"}]},
              {"name": "Maker", "components": [{"type": "ScreenshotsMaker", "superSize": 2, "audioMakeScreenshot": "click"}]}]})";

TEST_F(ScreenshotTest, PWritesTheScreenSizeAndLocalTimeNamedFileAndClicksOnlyWithTheSoundOn)
{
    game.world().screen.width = 1080;
    game.world().screen.height = 1920;
    game.Load(MakerScene);
    auto* speaker = game.Object("Speaker").GetComponent<AudioSource>();
    const std::string expected = game.dataDir + "/1080_1920_20240305140709.png";
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        game.settings().SetInt("sound", soundOn ? 1 : 0);
        log.Clear();
        size_t before = app.captures.size();
        FrameWithP();
        ASSERT_EQ(app.captures.size(), before + 1);
        EXPECT_EQ(app.captures.back().second, 2.0f) << "at superSize";
        EXPECT_TRUE(fs::exists(expected));
        EXPECT_EQ(log.Lines(LogLevel::Info), (std::vector<std::string>{"Screenshot saved to " + expected}));
        EXPECT_EQ(speaker->OneShotsPlaying(), soundOn ? 1u : 0u);
        game.Frames(10);
    }
    EXPECT_EQ(TestSupport::ReadFile(expected), "picture 2") << "the same second's second press replaces the first";
}

TEST_F(ScreenshotTest, TheObjectsAfterTheMakerInItsSceneAreStillCreated)
{
    // The maker leaves its scene for the kept-alive objects while the scene is being created.
    game.Load(R"({"objects": [{"name": "Maker", "components": [{"type": "ScreenshotsMaker"}]},
                              {"name": "Next", "components": [{"type": "AudioSource"}]},
                              {"name": "Last", "components": [{"type": "AudioSource"}]}]})");
    for (const char* name : {"Next", "Last"}) EXPECT_TRUE(game.Object(name).GetComponent<AudioSource>()->IsAwake()) << name;
}

TEST_F(ScreenshotTest, ALaterScreenshotsMakerRemovesItselfAndTheFirstKeepsWriting)
{
    game.Load(MakerScene);
    auto* first = Tovi::ScreenshotsMaker::Instance(game.world());
    ASSERT_NE(first, nullptr);
    game.Load(R"({"objects": [{"name": "Second", "components": [{"type": "ScreenshotsMaker"}]}]})");
    game.Frames(1);
    EXPECT_EQ(game.world().Find("Second"), nullptr);
    EXPECT_EQ(Tovi::ScreenshotsMaker::Instance(game.world()), first);
    FrameWithP();
    EXPECT_EQ(app.captures.size(), 1u) << "one file, from the first";
}

} // namespace

namespace {

// The shipped scene's result popup, with the shipped terms.
TEST(ScreenshotPopupTest, TheShippedPopupFollowsALanguageChangeAndGameDressUpShowsAndClosesIt)
{
    SimLocalization texts;
    ASSERT_EQ(texts.LoadFolder(DRESSUP_CONTENT_DIR "/localization"), "");
    TestSupport::Game game;
    game.app().localization = &texts;
    game.Load(TestSupport::ReadFile(DressUpApp::ShippedScene()));
    game.Frames(1);
    auto* popup = game.world().FindObjectOfType<ScreenPopupLocalize>();
    ASSERT_NE(popup, nullptr);
    SceneObject& window = game.Object("Canvas/SafeArea/PopupScreenshot");
    auto message = [&] { return game.Object("Canvas/SafeArea/PopupScreenshot/Window/Message").GetComponent<Text>()->text; };

    popup->ExportSuccessCallback({1080, 1920});
    EXPECT_EQ(message(), "Your look is saved to the gallery!\n'Pindora'");
    ASSERT_TRUE(texts.SetCurrentLanguage("pt"));
    EXPECT_EQ(message(), "O seu visual foi salvo na galeria!\n'Pindora'") << "the open popup speaks the new language";
    popup->ExportFailurePermissionCallback();
    EXPECT_EQ(message(), "Não foi possível salvar a imagem.");
    popup->CloseScreenshotStatusPopup();
    EXPECT_FALSE(window.IsActiveSelf());
    ASSERT_TRUE(texts.SetCurrentLanguage("en"));
    EXPECT_FALSE(window.IsActiveSelf()) << "a closed popup stays closed";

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
    PermissionDialogLayout layout = LayOutPermissionDialog(screen.width, screen.height);
    struct Case {
        const char* name;
        DialogRect target;
        std::optional<bool> answer;
    };
    const Case cases[] = {{"allow", layout.allow, true}, {"deny", layout.deny, false}, {"beside", layout.message, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir + "/permissions.txt");
        SimPermissions permissions(RuntimePlatform::Android, dir + "/permissions.txt");
        permissions.RequestUserPermission(WriteExternalStoragePermission);
        ASSERT_NE(permissions.OpenDialog(), nullptr);
        Input input;
        // Input counts from the bottom left; the dialog is laid out from the top left.
        Vector2 at{c.target.x + c.target.width / 2, float(screen.height) - (c.target.y + c.target.height / 2)};
        input.touches.push_back({0, at, TouchPhase::Began});
        input.mouseButtonDown = true;
        input.mousePosition = {at.x, at.y, 0};
        permissions.BeginFrame(input, screen);
        EXPECT_EQ(permissions.OpenDialog() == nullptr, c.answer.has_value());
        EXPECT_EQ(permissions.HasUserAuthorizedPermission(WriteExternalStoragePermission), c.answer.value_or(false));
        EXPECT_FALSE(input.mouseButtonDown);
        EXPECT_EQ(input.touches[0].phase, TouchPhase::Canceled);
    }
    std::filesystem::remove_all(dir);
}

TEST(PermissionDialogTest, ADamagedAnswerFileAsksAgainAndKeepsTheRest)
{
    std::string dir = TestSupport::MakeTempDir();
    TestSupport::WriteFile(dir + "/permissions.txt", "garbage\nandroid.permission.CAMERA granted\n" +
                                                         std::string(WriteExternalStoragePermission) + " maybe\n");
    TestSupport::LogCapture log;
    SimPermissions permissions(RuntimePlatform::Android, dir + "/permissions.txt");
    EXPECT_TRUE(permissions.HasUserAuthorizedPermission("android.permission.CAMERA"));
    EXPECT_FALSE(permissions.HasUserAuthorizedPermission(WriteExternalStoragePermission));
    EXPECT_EQ(log.Warnings().size(), 2u);
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

TEST(GalleryFolderTest, TheUserDirsFileNamesThePicturesFolderInItsTwoForms)
{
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
    for (const auto& [text, folder] : cases) EXPECT_EQ(SimScreenshots::PicturesDirFromUserDirs(text, "/home/ana"), folder) << text;
}

} // namespace
