// The menu's link and exit buttons: the page each opens per platform past the parent's gate,
// the gate itself, the exit button on iOS, and only https addresses from the deployment settings.
#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "TestSupport.h"
#include "targets/headless/HeadlessTarget.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/sim/SimLocalization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/ParentalGate.h"
#include "shell/ShellPages.h"

using namespace Platform;
using Tovi::ParentalGate;

namespace {

// The menu's five rows and the gate as the shipped scene has it: the dim beside the window and
// the close button shut it, each answer button names its place.
std::string Buttons()
{
    // The argument goes into the JSON as it stands, so it must already be JSON text: "2" becomes
    // "argument": 2. An empty one leaves the key out, as for BtnClose.
    auto call = [](const std::string& method, const std::string& argument = "") {
        return R"({"target": "canvas", "component": "ParentalGate", "method": ")" + method + "\"" +
               (argument.empty() ? "" : ", \"argument\": " + argument) + "}";
    };
    std::string answers, labels;
    // The loop index ties three things together: the button's name, the argument its click passes
    // to BtnAnswer, and the label's position in answerLabels. If one of them shifted, a tap on the
    // number shown in place 2 would answer for another place.
    for (int i = 0; i < ParentalGate::AnswerCount; ++i) {
        std::string n = std::to_string(i);
        // Each entry starts with its own comma because the whole string is appended after the
        // close button in the window's list of children.
        answers += R"(, {"name": "Answer)" + n + R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "onClick": [)" +
                   call("BtnAnswer", n) + R"(]}], "children": [{"name": "Label", "id": "label)" + n +
                   R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";
        // Here the comma goes between entries, as the labels fill an array of their own: "label0",
        // "label1" and so on.
        labels += std::string(i ? ", " : "") + "\"label" + n + "\"";
    }
    // The component sits on the canvas and reaches the popup, the question and the labels by id,
    // so the ids here must match those the objects below declare. The JSON does not say that the
    // popup starts hidden; the first test checks that it is after loading.
    return R"({"objects": [{"name": "Canvas", "id": "canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "ParentalGate", "gatePopup": "gate", "questionText": "question", "answerLabels": [)" + labels + R"(]}], "children": [
  {"name": "Exit", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "ButtonExit"}]},
  {"name": "MoreGames", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "ButtonMoreGames"}]},
  {"name": "Patreon", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "ButtonPatreon"}]},
  {"name": "Privacy", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "ButtonPrivacyPolicy"}]},
  {"name": "Rate", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "ButtonRateGame"}]},
  {"name": "ParentalGate", "id": "gate", "components": [{"type": "RectTransform"}], "children": [
    {"name": "Outside", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "onClick": [)" +
           call("BtnClose") + R"(]}]},
    {"name": "Window", "components": [{"type": "RectTransform"}, {"type": "Image"}], "children": [
      {"name": "Question", "id": "question", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "BtnClose", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "onClick": [)" +
           call("BtnClose") + "]}]}" + answers + "]}]}]}]}";
}

// GoogleTest builds a new fixture for each test, so settings, opened pages and the gate's state do
// not carry over from one test to the next.
class ShellButtonsTest : public ::testing::Test {
protected:
    ShellButtonsTest()
    {
        for (const char* key : {"moreGamesAndroid", "moreGamesIos", "moreGamesOther", "rateGameAndroid", "rateGameIos",
                                "rateGameOther", "patreon", "privacyPolicy"})
            game.app().deployment.SetText("shell", key, std::string("https://example.test/") + key);
    }
    // The platform is set before the scene loads because the exit button is already shown or
    // hidden by the time loading is done.
    void Load(RuntimePlatform platform)
    {
        game.app().platform = platform;
        game.Load(Buttons());
    }
    // Presses the component found by its path instead of tapping a point on the screen, so a test
    // can also press a button of a gate that has closed.
    void Click(const std::string& name) { game.Object("Canvas/" + name).GetComponent<Button>()->Press(); }
    ParentalGate& Gate() { return *game.Object("Canvas").GetComponent<ParentalGate>(); }
    // Looks at the popup's own active flag, not at the flags of its parents.
    bool GateShows() { return game.Object("Canvas/ParentalGate").IsActiveSelf(); }
    // Callers that want the right answer must read RightPlace() while the gate is open; it is -1
    // once the gate has closed, and no button has that name.
    void Answer(int place) { Click("ParentalGate/Window/Answer" + std::to_string(place)); }
    // A place that is not the right one, the n-th from 0.
    int WrongPlace(int n)
    {
        // The short circuit lets n count down at wrong places alone. With the right answer in
        // place 1, n = 0 gives 0, n = 1 gives 2 and n = 2 gives 3. The gate must be open, or there
        // is no right place to skip.
        for (int place = 0; place < ParentalGate::AnswerCount; ++place)
            if (place != Gate().RightPlace() && n-- == 0) return place;
        // Reached when n is not below the number of wrong places.
        return -1;
    }
    TestSupport::Game game;
};

TEST_F(ShellButtonsTest, EachButtonOpensItsPageForThePlatformRunningAtTheClickOnceOnlyPastTheGate)
{
    // The page is both the settings key and the end of the address expected from it.
    struct Case {
        RuntimePlatform platform;
        const char* button;
        const char* page;
    };
    // Four buttons on three platforms. More games and rating have a key for each platform, while
    // Patreon and privacy use one key throughout.
    const Case cases[] = {
        {RuntimePlatform::Android, "MoreGames", "moreGamesAndroid"}, {RuntimePlatform::IPhonePlayer, "MoreGames", "moreGamesIos"},
        {RuntimePlatform::Desktop, "MoreGames", "moreGamesOther"},   {RuntimePlatform::Android, "Rate", "rateGameAndroid"},
        {RuntimePlatform::IPhonePlayer, "Rate", "rateGameIos"},      {RuntimePlatform::Desktop, "Rate", "rateGameOther"},
        {RuntimePlatform::Android, "Patreon", "patreon"},            {RuntimePlatform::IPhonePlayer, "Patreon", "patreon"},
        {RuntimePlatform::Desktop, "Patreon", "patreon"},            {RuntimePlatform::Android, "Privacy", "privacyPolicy"},
        {RuntimePlatform::IPhonePlayer, "Privacy", "privacyPolicy"}, {RuntimePlatform::Desktop, "Privacy", "privacyPolicy"},
    };
    Load(RuntimePlatform::Desktop);
    ASSERT_FALSE(GateShows()) << "hidden at start";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " on " + RuntimePlatformName(c.platform));
        // Loaded as a desktop build; the platform read at the click is what counts.
        game.app().openedUrls.clear();
        game.app().platform = c.platform;
        Click(c.button);
        EXPECT_TRUE(game.app().openedUrls.empty()) << "not before the gate is answered";
        // This has to stop the test: with the gate shut RightPlace() is -1, and the answer below
        // would look for a button that is not there.
        ASSERT_TRUE(GateShows());
        ASSERT_TRUE(Gate().open);
        Answer(Gate().RightPlace());
        // The list was emptied for this case, so comparing it whole also shows that the page
        // opened once and nothing else did.
        EXPECT_EQ(game.app().openedUrls, (std::vector<std::string>{std::string("https://example.test/") + c.page}));
        EXPECT_FALSE(GateShows());
        EXPECT_FALSE(Gate().open);
    }
}

TEST_F(ShellButtonsTest, ExitQuitsOnAndroidAndIsHiddenOnIos)
{
    Load(RuntimePlatform::Android);
    EXPECT_TRUE(game.Object("Canvas/Exit").IsActiveSelf());
    Click("Exit");
    EXPECT_TRUE(game.app().IsQuitRequested());
    EXPECT_FALSE(GateShows()) << "quitting needs no gate";

    // A second game is needed because the first was loaded as Android, and this part is about what
    // an iOS build shows right after loading.
    TestSupport::Game ios;
    ios.app().platform = RuntimePlatform::IPhonePlayer;
    ios.Load(Buttons());
    EXPECT_FALSE(ios.Object("Canvas/Exit").IsActiveSelf()) << "hidden from the start";
}

TEST_F(ShellButtonsTest, OnlyPlainHttpsAddressesFromTheSettingsAreOpened)
{
    Load(RuntimePlatform::Desktop);
    // Besides other schemes, the list holds addresses that start properly but carry a space, a
    // quote or a line break, one with nothing after the scheme, and one with the scheme in
    // capitals, which has to be refused although URL schemes ignore case.
    const std::pair<const char*, const char*> unsafe[] = {
        {"patreon", "http://example.test/"},          {"patreon", "file:///etc/passwd"},
        {"patreon", "https://a.test/ ; rm -rf ~"},    {"patreon", "https://a.test/\"x"},
        {"patreon", "javascript:alert(1)"},           {"patreon", "https://"},
        {"patreon", "HTTPS://a.test/"},               {"patreon", "https://a.test/\n-x"},
    };
    for (const auto& [key, url] : unsafe) {
        // The setting changes after the scene has loaded, so the address has to be looked up at
        // the click or later.
        game.app().deployment.SetText("shell", key, url);
        // A new capture for each address keeps the count of one warning from including those of
        // earlier rounds.
        TestSupport::LogCapture log;
        game.app().openedUrls.clear();
        Click("Patreon");
        // The gate is answered rightly, which leaves the address as the one reason for nothing to
        // open.
        Answer(Gate().RightPlace());
        EXPECT_TRUE(game.app().openedUrls.empty()) << url;
        EXPECT_EQ(log.Warnings().size(), 1u) << url;
    }
    TestSupport::Game bare; // a deployment without the page
    // Nothing was put into this game's settings, unlike the fixture's, so the key is missing
    // altogether.
    bare.Load(Buttons());
    TestSupport::LogCapture log;
    bare.Object("Canvas/Privacy").GetComponent<Button>()->Press();
    ParentalGate& gate = *bare.Object("Canvas").GetComponent<ParentalGate>();
    // Called directly because the fixture's Answer() presses buttons in its own game, not in this
    // one.
    gate.BtnAnswer(gate.RightPlace());
    EXPECT_TRUE(bare.app().openedUrls.empty());
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"no address for the shell page \"privacyPolicy\" in the deployment settings"}));
}

// The factors of an English question ("How much is seven times eight?"), 0 for a word that is
// no number.
std::pair<int, int> Factors(const std::string& question)
{
    // Covers the factors the gate draws from, three to nine. Any other word, "ten" included,
    // counts as 0, which callers take as a question that could not be read.
    static const std::map<std::string, int> numbers = {{"three", 3}, {"four", 4}, {"five", 5}, {"six", 6},
                                                       {"seven", 7}, {"eight", 8}, {"nine", 9}};
    std::istringstream words(question);
    std::string how, much, is, first, times, second;
    // A question with fewer than six words leaves the last strings empty instead of failing here.
    words >> how >> much >> is >> first >> times >> second;
    // The emptiness test must come before back(), which is undefined on an empty string. Of the
    // fixed words, "How" and "times" are compared; the two between are read and ignored.
    if (how != "How" || times != "times" || second.empty() || second.back() != '?') return {0, 0};
    // The question mark sticks to the last word: "eight?" becomes "eight", so the example above
    // gives {7, 8}.
    second.pop_back();
    auto value = [](const std::string& w) { return numbers.count(w) ? numbers.at(w) : 0; };
    return {value(first), value(second)};
}

TEST_F(ShellButtonsTest, AWrongAnswerTheCloseButtonATapBesideAndTheBackKeyCloseTheGateAndOpenNothing)
{
    Load(RuntimePlatform::Android);
    // The actions are stored as functions so that WrongPlace() runs after the gate has opened.
    // Each gate picks its own right place, and one worked out in advance could turn out to be the
    // right answer.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"the first wrong answer", [&] { Answer(WrongPlace(0)); }},
        {"the second wrong answer", [&] { Answer(WrongPlace(1)); }},
        {"the third wrong answer", [&] { Answer(WrongPlace(2)); }},
        {"the close button", [&] { Click("ParentalGate/Window/BtnClose"); }},
        {"a tap on the dim beside the window", [&] { Click("ParentalGate/Outside"); }},
        {"the back key", [&] {
             // The key is added after BeginFrame has started the frame's input and before RunFrame
             // handles it, so the gate meets it as a key pressed in this frame.
             game.world().input.BeginFrame();
             game.world().input.keysDown.push_back(KeyCode::Escape);
             game.world().RunFrame();
             EXPECT_TRUE(game.world().input.keysDown.empty()) << "taken by the gate, for nothing else to see";
         }},
    };
    for (const auto& [way, act] : ways) {
        SCOPED_TRACE(way);
        Click("Privacy");
        ASSERT_TRUE(GateShows());
        // Kept before the action because the gate forgets its right place on closing, as the check
        // for -1 below shows.
        const int right = Gate().RightPlace();
        ASSERT_GE(right, 0);
        act();
        game.Frames(1);
        EXPECT_FALSE(GateShows());
        EXPECT_FALSE(Gate().open);
        EXPECT_EQ(Gate().RightPlace(), -1);
        // The right answer of a gate that has closed is no way round it.
        Gate().BtnAnswer(right);
        // The same stale answer once more, this time through the button, so both ways into
        // BtnAnswer are tried on a closed gate.
        Answer(right);
        EXPECT_TRUE(game.app().openedUrls.empty());
        // On Android a back key that got past the gate could quit the game.
        EXPECT_FALSE(game.app().IsQuitRequested());
    }
    // With the gate shut, the back key is the game's again.
    game.world().input.BeginFrame();
    game.world().input.keysDown.push_back(KeyCode::Escape);
    game.world().RunFrame();
    // An open gate takes the key out of the list; a shut one must leave it there for others to
    // read.
    EXPECT_EQ(game.world().input.keysDown, std::vector<int>{KeyCode::Escape});
}

TEST_F(ShellButtonsTest, AThousandGatesAnsweredByRandomTapsOpenAPageAboutOnceInFour)
{
    Load(RuntimePlatform::Android);
    const char* buttons[] = {"MoreGames", "Rate", "Patreon", "Privacy"};
    // A generator of its own with a fixed seed gives the same taps in each run, and drawing from
    // it does not disturb the numbers the game draws for its gates.
    std::mt19937 child(2024); // the child's taps, apart from the game's chances
    constexpr int gates = 1000;
    for (int i = 0; i < gates; ++i) {
        Click(buttons[i % 4]);
        ASSERT_TRUE(GateShows());
        // The right place and the number of pages are both read before the tap, which closes the
        // gate whether or not it is right.
        const int right = Gate().RightPlace();
        const size_t before = game.app().openedUrls.size();
        const int tap = int(child() % ParentalGate::AnswerCount);
        Answer(tap);
        ASSERT_FALSE(GateShows());
        // The list is not cleared between gates, so it grows by one for each right tap and its
        // final size is the number of gates passed.
        ASSERT_EQ(game.app().openedUrls.size(), before + (tap == right ? 1 : 0)) << "a page for the right tap only";
    }
    const int passed = int(game.app().openedUrls.size());
    std::cout << "[ figure   ] " << passed << " of " << gates << " gates answered by random taps opened a page\n";
    RecordProperty("pagesOpened", passed);
    // Chance is 250 in 1000 (13.7 either way for one standard deviation).
    EXPECT_GE(passed, 200) << "the right answer must open the page";
    // Both bounds lie 50 from the expected 250, between three and four standard deviations, so
    // ordinary chance stays inside while a gate that leaks its answer or refuses it does not.
    EXPECT_LE(passed, 300) << "no better than chance";
}

TEST_F(ShellButtonsTest, EachGateAsksANewSumWithItsAnswerInAPlaceThatFollowsNoPattern)
{
    Load(RuntimePlatform::Desktop);
    // Places must divide gates evenly, twice over, for the expected counts below to be exact: 4000
    // / 4 = 1000 and 1000 / 4 = 250.
    constexpr int gates = 4000, places = ParentalGate::AnswerCount;
    std::array<int, places> byPlace{};
    // Counts pairs of gates in succession. Even totals for each place would not reveal a rotation
    // such as 0, 1, 2, 3; this table would, with most cells empty.
    std::array<std::array<int, places>, places> afterPlace{}; // [previous][next]
    std::map<std::pair<int, int>, std::set<int>> placesOfSum;
    // The first gate has no predecessor, so 4000 gates give 3999 pairs.
    int previous = -1;
    for (int i = 0; i < gates; ++i) {
        Click("Patreon");
        const ParentalGate& gate = Gate();
        const int right = gate.RightPlace();
        ASSERT_TRUE(right >= 0 && right < places);
        const auto [a, b] = Factors(gate.question);
        // Factors() returns 0 for what it cannot read, so this also catches a question whose
        // wording has changed.
        ASSERT_TRUE(a >= ParentalGate::SmallestFactor && b >= ParentalGate::SmallestFactor) << gate.question;
        // Checked before the answers are indexed by place.
        ASSERT_EQ(gate.answers.size(), size_t(places));
        EXPECT_EQ(gate.answers[size_t(right)], a * b) << gate.question;
        // The product may appear once only; a second copy would be a right number in a place that
        // counts as wrong.
        EXPECT_EQ(std::count(gate.answers.begin(), gate.answers.end(), a * b), 1) << gate.question;
        EXPECT_EQ(std::set<int32_t>(gate.answers.begin(), gate.answers.end()).size(), size_t(places)) << "four different numbers";
        for (size_t p = 0; p < size_t(places); ++p) {
            EXPECT_GT(gate.answers[p], 0);
            // The labels must show the answers in place order, as the button pressed passes on its
            // place and not its number.
            EXPECT_EQ(game.Object("Canvas/ParentalGate/Window/Answer" + std::to_string(p) + "/Label").GetComponent<Text>()->text,
                      std::to_string(gate.answers[p]));
        }
        EXPECT_EQ(game.Object("Canvas/ParentalGate/Window/Question").GetComponent<Text>()->text, gate.question);
        ++byPlace[size_t(right)];
        if (previous >= 0) ++afterPlace[size_t(previous)][size_t(right)];
        placesOfSum[{a, b}].insert(right);
        previous = right;
        // Closes the gate without an answer, so the next click opens a new one with a new
        // question.
        Click("ParentalGate/Window/BtnClose");
    }
    // Every sum of the table comes up, and in more than one place.
    EXPECT_EQ(placesOfSum.size(), size_t(7 * 7));
    // Order matters in a sum, so 3 times 4 and 4 times 3 are separate entries among the 49. Each
    // comes up about 80 times in 4000 gates, enough to meet at least three of the four places.
    for (const auto& [sum, seen] : placesOfSum) EXPECT_GE(seen.size(), 3u) << sum.first << " times " << sum.second;
    // Each place about a quarter of the time (1000, 27 either way), and whatever the last
    // gate's place was (250, 14 either way).
    for (int p = 0; p < places; ++p) {
        // The margin of 100 is between three and four standard deviations.
        EXPECT_NEAR(byPlace[size_t(p)], gates / places, 100) << "place " << p;
        for (int q = 0; q < places; ++q) EXPECT_NEAR(afterPlace[size_t(p)][size_t(q)], gates / places / places, 60) << p << " then " << q;
    }
}

TEST_F(ShellButtonsTest, TheQuestionIsWrittenInThePlayersLanguageWithNumbersAsWords)
{
    SimLocalization texts;
    ASSERT_EQ(texts.LoadFolder(DRESSUP_CONTENT_DIR "/localization"), "");
    // The game holds a plain pointer to the local object, so texts must live as long as the
    // pointer is set.
    game.app().localization = &texts;
    Load(RuntimePlatform::Android);
    for (const std::string& language : texts.Languages()) {
        SCOPED_TRACE(language);
        // The language changes before the click because the question is written when the gate
        // opens.
        ASSERT_TRUE(texts.SetCurrentLanguage(language));
        Click("MoreGames");
        const ParentalGate& gate = Gate();
        const int product = gate.answers[size_t(gate.RightPlace())];
        // Braces are searched for along with digits, since one left in the text would be a
        // placeholder that was not filled in.
        EXPECT_EQ(gate.question.find_first_of("0123456789{}"), std::string::npos) << gate.question;
        if (language != "en") {
            EXPECT_EQ(Factors(gate.question), (std::pair{0, 0})) << "not in English: " << gate.question;
        }
        // The language's words for two factors of the right answer are in it.
        bool named = false;
        // The sentence cannot be parsed in every language, so the right answer is split into its
        // possible factors instead. For 24 these are 3 and 8 or 4 and 6, in either order, and the
        // words of one such pair must both occur in the question.
        for (int a = ParentalGate::SmallestFactor; a <= ParentalGate::LargestFactor; ++a)
            for (int b = ParentalGate::SmallestFactor; b <= ParentalGate::LargestFactor; ++b)
                named = named || (a * b == product && gate.question.find(texts.GetTranslation("GateNumber" + std::to_string(a))) != std::string::npos &&
                                  gate.question.find(texts.GetTranslation("GateNumber" + std::to_string(b))) != std::string::npos);
        EXPECT_TRUE(named) << gate.question << " for " << product;
        Click("ParentalGate/Outside");
    }
    // The table of texts is destroyed at the end of this function, before the fixture's game,
    // which must not be left pointing at it.
    game.app().localization = nullptr;
}

// The shipped scene headless, its menu and its gate pressed by a replay.
class ShippedParentalGateTest : public ::testing::Test {
protected:
    std::string dir = TestSupport::MakeTempDir();
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The name keeps the replay, the data folder and the dump of each run apart, so several runs
    // in one test do not see each other's saved data.
    std::unique_ptr<DressUpApp::GameApp> Run(const std::string& replay, const std::string& name)
    {
        TestSupport::WriteFile(dir + "/" + name + ".txt", replay);
        DressUpApp::ParsedOptions parsed = DressUpApp::ParseOptions(
            {"--headless", "--platform", "android", "--data-dir", dir + "/" + name, "--replay", dir + "/" + name + ".txt",
             "--dump-state", dir + "/" + name + ".json"});
        EXPECT_EQ(parsed.error, "");
        auto game = std::make_unique<DressUpApp::GameApp>(parsed.options, Platform::HeadlessTarget());
        // The steps run in this order and stop at the first that fails. EXPECT is used because
        // GoogleTest's ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(game->Error().empty() && game->LoadScene() && game->Run() && game->WriteDump()) << game->Error();
        return game;
    }
    // The reference points into the game's world, so the caller has to keep the game alive while
    // using it.
    static ParentalGate& GateOf(DressUpApp::GameApp& game) { return *game.World().FindObjectOfType<ParentalGate>(true); }
    static constexpr const char* OpenTheGate = "wait 30\ntap BtnMenu\nwait 10\ntap BtnPrivacyPolicy\nwait 10\n";
};

TEST_F(ShippedParentalGateTest, AReplayAnswersTheGateByNameAndTheStateDumpShowsIt)
{
    // This run stops with the gate open. It shows which place is right, and the replays below are
    // built from that.
    auto opened = Run(OpenTheGate, "open");
    const ParentalGate& gate = GateOf(*opened);
    ASSERT_TRUE(gate.open);
    EXPECT_TRUE(opened->World().app->openedUrls.empty());
    const nlohmann::json dump = nlohmann::json::parse(TestSupport::ReadFile(dir + "/open.json"));
    // Stays null if no component of that type turns up, which the check after the loops reports.
    nlohmann::json dumped;
    for (const auto& o : dump["objects"])
        for (const auto& c : o["components"])
            if (c["type"] == "ParentalGate") dumped = c["fields"];
    ASSERT_TRUE(dumped.is_object()) << "the gate is in the dump";
    EXPECT_EQ(dumped["open"], true);
    EXPECT_EQ(dumped["question"], gate.question);
    EXPECT_EQ(dumped["answers"], nlohmann::json(gate.answers));
    EXPECT_NE(Factors(gate.question), (std::pair{0, 0})) << gate.question;
    const int right = gate.RightPlace();
    // The next place, wrapping round at the end: 3 leads to 0.
    const int wrong = (right + 1) % ParentalGate::AnswerCount;
    const std::string privacy = opened->World().app->deployment.Text("shell", "privacyPolicy");

    // The same seed asks the same question: each way on from it, and then the game goes on.
    struct Case {
        const char* way;
        std::string input;
        bool stillOpen;
        bool opensThePage;
    };
    // The last case taps the window itself, not one of its buttons, and is the only one that
    // leaves the gate open.
    const Case cases[] = {
        {"the right answer", "tap ParentalGate/Window/Answer" + std::to_string(right) + "\n", false, true},
        {"a wrong answer", "tap ParentalGate/Window/Answer" + std::to_string(wrong) + "\n", false, false},
        {"the close button", "tap ParentalGate/Window/BtnClose\n", false, false},
        {"the back key", "key escape\n", false, false},
        {"a tap on the dim above the window", "touch 0 began 40 300\nwait 1\ntouch 0 ended 40 300\n", false, false},
        {"a tap on the window's title", "touch 0 began 360 498\nwait 1\ntouch 0 ended 360 498\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // The position in the table names the run. The subtraction works because c is a reference
        // to the element, not a copy.
        auto game = Run(std::string(OpenTheGate) + c.input + "wait 30\n", "case" + std::to_string(&c - cases));
        const ParentalGate& after = GateOf(*game);
        EXPECT_EQ(after.open, c.stillOpen);
        EXPECT_EQ(game->World().Find("ParentalGate") != nullptr, c.stillOpen);
        if (c.stillOpen) {
            // A tap that does not close the gate must not draw a new question either.
            EXPECT_EQ(after.question, gate.question);
            EXPECT_EQ(after.answers, gate.answers);
        }
        EXPECT_EQ(game->World().app->openedUrls, c.opensThePage ? std::vector<std::string>{privacy} : std::vector<std::string>{});
        // The waits of the opening replay add up to 50 and the one after the input adds 30, so a
        // game that quit on the way would fall short of 80.
        EXPECT_GE(game->World().time.frameCount, 80u) << "the back key closed the gate and did not quit";
        EXPECT_TRUE(game->World().Find("MenuPanel")) << "the menu under the gate stays";
    }
}

TEST(ParentalGateTest, TheDeploymentCanTurnItOffAndWithoutAGateInTheSceneNothingOpens)
{
    {
        TestSupport::Game game;
        game.app().deployment.SetText("shell", "rateGameAndroid", "https://example.test/rate");
        // With the gate switched off the click opens the page directly, though the scene still
        // contains the gate.
        game.app().deployment.SetFlag("parentalGate", "enabled", false);
        game.app().platform = RuntimePlatform::Android;
        game.Load(Buttons());
        game.Object("Canvas/Rate").GetComponent<Button>()->Press();
        EXPECT_EQ(game.app().openedUrls, std::vector<std::string>{"https://example.test/rate"}) << "at once";
        EXPECT_FALSE(game.Object("Canvas/ParentalGate").IsActiveSelf());
    }
    TestSupport::Game game;
    game.app().deployment.SetText("shell", "privacyPolicy", "https://example.test/privacy");
    // The address is in the settings and the gate is not switched off, so the missing component
    // alone must stop the page. A scene built wrongly thus opens nothing instead of opening pages
    // unasked.
    game.Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Privacy", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "ButtonPrivacyPolicy"}]}]}]})");
    TestSupport::LogCapture log;
    game.Object("Canvas/Privacy").GetComponent<Button>()->Press();
    EXPECT_TRUE(game.app().openedUrls.empty());
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"there is no parent's gate in the scene: nothing that leaves the game is opened"});
}

TEST(ShellPagesTest, TheShippedDeploymentHasAnHttpsAddressForEveryPage)
{
    DeploymentConfig config;
    ASSERT_EQ(config.LoadFile(DRESSUP_CONTENT_DIR "/deployment.json"), "");
    // The keys come from the constants the game code declares, so a key renamed there but not in
    // the settings file fails here.
    for (std::string_view key : {Tovi::ShellPage::MoreGamesAndroid, Tovi::ShellPage::MoreGamesIos, Tovi::ShellPage::MoreGamesOther,
                                 Tovi::ShellPage::RateGameAndroid, Tovi::ShellPage::RateGameIos, Tovi::ShellPage::RateGameOther,
                                 Tovi::ShellPage::Patreon, Tovi::ShellPage::PrivacyPolicy})
        EXPECT_TRUE(Tovi::IsOpenableShellAddress(config.Text("shell", key))) << key;
    std::string android = config.Text("shell", Tovi::ShellPage::MoreGamesAndroid);
    // The addition starts with "&", so it works as parameters only while the Android address
    // already has a "?" in it.
    EXPECT_EQ(config.Text("shell", Tovi::ShellPage::MoreGamesOther), android + "&hl=en&gl=US")
        << "other platforms get the Google Play page in English for the US";
    // The default is false so that a file without the flag fails the test.
    EXPECT_TRUE(config.Flag("parentalGate", "enabled", false)) << "the game is for children";
    EXPECT_FALSE(config.Text("parentalGate", "comment").empty()) << "with the reason beside it";
}

} // namespace
