// The menu's link and exit buttons: the page each opens per platform, the exit button on iOS,
// and only https addresses from the deployment settings.
#include "TestSupport.h"
#include "platform/ui/Button.h"
#include "shell/ShellPages.h"

using namespace Platform;

namespace {

// Presses the menu's buttons in a small scene and reads what the app recorded: the addresses
// opened, the quit request and the warnings logged. The fixture fills the deployment settings
// first, then a test loads the scene for a platform and clicks. A click goes straight to
// Button::Press, so its result can be read at once, without running a frame. The last test leaves
// the scene aside and checks the shipped settings file itself.
const char* Buttons = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
  {"name": "Exit", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "ButtonExit"}]},
  {"name": "MoreGames", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "ButtonMoreGames"}]},
  {"name": "Patreon", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "ButtonPatreon"}]},
  {"name": "Privacy", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "ButtonPrivacyPolicy"}]},
  {"name": "Rate", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "ButtonRateGame"}]}]}]})";

class ShellButtonsTest : public ::testing::Test {
protected:
    ShellButtonsTest()
    {
        for (const char* key : {"moreGamesAndroid", "moreGamesIos", "moreGamesOther", "rateGameAndroid", "rateGameIos",
                                "rateGameOther", "patreon", "privacyPolicy"})
            game.app().deployment.SetText("shell", key, std::string("https://example.test/") + key);
    }
    void Load(RuntimePlatform platform)
    {
        // Set before the load, because the exit button is shown or hidden by the platform while
        // the scene loads.
        game.app().platform = platform;
        game.Load(Buttons);
    }
    void Click(const std::string& name) { game.Object("Canvas/" + name).GetComponent<Button>()->Press(); }
    TestSupport::Game game;
};

TEST_F(ShellButtonsTest, EachButtonOpensItsPageForThePlatformRunningAtTheClickOnce)
{
    struct Case {
        RuntimePlatform platform;
        const char* button;
        const char* page;
    };
    // MoreGames and Rate have a setting for each platform and are tried on all three. Patreon and
    // Privacy use a single setting whatever the platform, so one try each is enough.
    const Case cases[] = {
        {RuntimePlatform::Android, "MoreGames", "moreGamesAndroid"}, {RuntimePlatform::IPhonePlayer, "MoreGames", "moreGamesIos"},
        {RuntimePlatform::Desktop, "MoreGames", "moreGamesOther"},   {RuntimePlatform::Android, "Rate", "rateGameAndroid"},
        {RuntimePlatform::IPhonePlayer, "Rate", "rateGameIos"},      {RuntimePlatform::Desktop, "Rate", "rateGameOther"},
        {RuntimePlatform::Android, "Patreon", "patreon"},            {RuntimePlatform::IPhonePlayer, "Privacy", "privacyPolicy"},
    };
    Load(RuntimePlatform::Desktop);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " on " + RuntimePlatformName(c.platform));
        // Loaded as a desktop build; the platform read at the click is what counts.
        game.app().openedUrls.clear();
        game.app().platform = c.platform;
        Click(c.button);
        // The whole list is compared, and it was cleared before the click, so a second opening
        // would fail as well as a wrong page.
        EXPECT_EQ(game.app().openedUrls, (std::vector<std::string>{std::string("https://example.test/") + c.page}));
    }
}

TEST_F(ShellButtonsTest, ExitQuitsOnAndroidAndIsHiddenOnIos)
{
    Load(RuntimePlatform::Android);
    EXPECT_TRUE(game.Object("Canvas/Exit").IsActiveSelf());
    Click("Exit");
    EXPECT_TRUE(game.app().IsQuitRequested());

    // A game of its own, since the fixture's has already loaded as Android. Its settings have no
    // addresses, which is no matter as nothing is clicked.
    TestSupport::Game ios;
    ios.app().platform = RuntimePlatform::IPhonePlayer;
    ios.Load(Buttons);
    EXPECT_FALSE(ios.Object("Canvas/Exit").IsActiveSelf()) << "hidden from the start";
}

TEST_F(ShellButtonsTest, OnlyPlainHttpsAddressesFromTheSettingsAreOpened)
{
    Load(RuntimePlatform::Desktop);
    // Schemes other than https, an address with nothing after the scheme, and ones with a space, a
    // quote or a line break inside must all be refused. The scheme is matched by case too, so
    // HTTPS is not accepted.
    const std::pair<const char*, const char*> unsafe[] = {
        {"patreon", "http://example.test/"},          {"patreon", "file:///etc/passwd"},
        {"patreon", "https://a.test/ ; rm -rf ~"},    {"patreon", "https://a.test/\"x"},
        {"patreon", "javascript:alert(1)"},           {"patreon", "https://"},
        {"patreon", "HTTPS://a.test/"},               {"patreon", "https://a.test/\n-x"},
    };
    for (const auto& [key, url] : unsafe) {
        // Changed after the load: the setting is read at the click, so the scene need not be
        // loaded again.
        game.app().deployment.SetText("shell", key, url);
        // A new capture for each address, so the single warning expected below belongs to this
        // click alone.
        TestSupport::LogCapture log;
        game.app().openedUrls.clear();
        Click("Patreon");
        EXPECT_TRUE(game.app().openedUrls.empty()) << url;
        EXPECT_EQ(log.Warnings().size(), 1u) << url;
    }
    // The fixture's constructor filled only its own game, so this one has no shell settings. The
    // click then warns with the missing key instead of opening an empty address.
    TestSupport::Game bare; // a deployment without the page
    bare.Load(Buttons);
    TestSupport::LogCapture log;
    bare.Object("Canvas/Privacy").GetComponent<Button>()->Press();
    EXPECT_TRUE(bare.app().openedUrls.empty());
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"no address for the shell page \"privacyPolicy\" in the deployment settings"}));
}

TEST(ShellPagesTest, TheShippedDeploymentHasAnHttpsAddressForEveryPage)
{
    DeploymentConfig config;
    // LoadFile returns the error text, and an empty one means the file was read; without it the
    // checks below would have nothing to look at.
    ASSERT_EQ(config.LoadFile(DRESSUP_CONTENT_DIR "/deployment.json"), "");
    for (std::string_view key : {Tovi::ShellPage::MoreGamesAndroid, Tovi::ShellPage::MoreGamesIos, Tovi::ShellPage::MoreGamesOther,
                                 Tovi::ShellPage::RateGameAndroid, Tovi::ShellPage::RateGameIos, Tovi::ShellPage::RateGameOther,
                                 Tovi::ShellPage::Patreon, Tovi::ShellPage::PrivacyPolicy})
        EXPECT_TRUE(Tovi::IsOpenableShellAddress(config.Text("shell", key))) << key;
    std::string android = config.Text("shell", Tovi::ShellPage::MoreGamesAndroid);
    // The suffix begins with an ampersand, so the Android address must already hold a query for it
    // to extend.
    EXPECT_EQ(config.Text("shell", Tovi::ShellPage::MoreGamesOther), android + "&hl=en&gl=US")
        << "other platforms get the Google Play page in English for the US";
}

} // namespace
