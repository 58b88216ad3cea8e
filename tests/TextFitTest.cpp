// Every text of the shipped scene stays inside its box in every shipped language and on
// upright and sideways screens, laid out as the window lays it out and measured with the
// font it draws with (no window needed).
#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

#include "TestSupport.h"
#include "looks/LooksController.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/backends/headless/HeadlessClipboard.h"
#include "platform/backends/sdl/SdlFontMetrics.h"
#include "platform/sim/SimLocalization.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screenshots/ScreenPopupLocalize.h"
#include "shell/ParentalGate.h"

using namespace Platform;
using Tovi::Looks::LooksController;

namespace {

// A font whose characters are half the size wide and whose lines are the size high.
class MonoFont : public FontMetrics {
public:
    int Width(const std::string& text, int size) override { return int(text.size()) * size / 2; }
    int Height(int size) override { return size; }
    int LineSkip(int size) override { return size + size / 4; }
};

std::string Joined(const TextBlock& block)
{
    std::string out;
    for (const TextLine& line : block.lines) {
        if (!out.empty()) out += '|';
        for (const TextPiece& piece : line.pieces) out += piece.text;
    }
    return out;
}

TEST(TextLayoutTest, BestFitTakesTheLargestSizeThatFitsTheBoxAndStopsAtTheSmallest)
{
    // A line is the size high, the next starts 1.25 sizes lower.
    struct Case {
        const char* text;
        TextFit fit;
        int size;
        const char* lines;
        bool fits;
    };
    const Case cases[] = {
        {"Save", {20, 10, 100, 30}, 20, "Save", true},                      // fits as asked
        {"Sichern", {20, 10, 60, 30}, 17, "Sichern", true},                 // one word shrinks to the width
        {"Sichern", {20, 10, 30, 30}, 10, "Sichern", false},                // not even at the smallest
        {"Sichern", {20, 20, 60, 30}, 20, "Sichern", false},                // no range: as asked, overflowing
        {"ab cd ef", {20, 8, 40, 50}, 16, "ab cd|ef", true},                // two lines where they fit
        {"ab cd ef", {20, 8, 45, 24}, 11, "ab cd ef", true},                // too tall on two: one, smaller
        {"one\ntwo", {20, 8, 100, 40}, 18, "one|two", true},               // a break is kept, height shrinks
        {"<color=red>ab</color> cd", {20, 8, 60, 20}, 20, "ab cd", true},   // markup is not measured
        {"", {20, 8, 10, 10}, 20, "", true},
    };
    MonoFont font;
    for (const Case& c : cases) {
        TextBlock block = LayOutText(font, c.text, {}, c.fit);
        EXPECT_EQ(block.pixelSize, c.size) << c.text;
        EXPECT_EQ(Joined(block), c.lines) << c.text;
        EXPECT_EQ(block.fits, c.fits) << c.text;
        if (c.fits) {
            EXPECT_LE(block.width, c.fit.width) << c.text;
            EXPECT_LE(block.height, c.fit.height) << c.text;
        }
    }
}

// The shipped scene with the shipped terms.
class ShippedTextFitTest : public ::testing::Test {
protected:
    ShippedTextFitTest()
    {
        EXPECT_EQ(texts.LoadFolder(DRESSUP_CONTENT_DIR "/localization"), "");
        game.app().localization = &texts;
        game.world().clipboard = &clipboard;
        game.Load(TestSupport::ReadFile(DressUpApp::ShippedScene()));
        game.Frames(2);
    }
    ~ShippedTextFitTest() override { game.world().clipboard = nullptr; }
    static void ShowAll(SceneObject& o)
    {
        o.SetActive(true);
        for (size_t i = 0; i < o.ChildCount(); ++i) ShowAll(*o.GetChild(i));
    }
    void Resize(int width, int height)
    {
        Screen& screen = game.world().screen;
        screen.width = width;
        screen.height = height;
        screen.safeArea = {0, 0, float(width), float(height)};
        game.Frames(2);
    }
    // "path "text": reason" for each shown text that leaves its box or the picture it is on.
    std::vector<std::string> Misfits()
    {
        std::vector<std::string> found;
        auto walk = [&](auto& self, SceneObject& o) -> void {
            if (!o.IsActiveInHierarchy()) return;
            for (Text* text : o.GetComponents<Text>()) {
                if (text->text.empty()) continue;
                TextFit fit = text->ScreenFit();
                TextBlock block = LayOutText(font, text->text, {}, fit);
                std::ostringstream why;
                if (!block.fits)
                    why << block.width << "x" << block.height << " at " << block.pixelSize << " px in " << fit.width << "x" << fit.height;
                // A label keeps inside the pill or button it is written on, off its rim and out of
                // its round ends: a text may fill its box, so the box keeps that far in.
                SceneObject* parent = o.GetParent();
                if (parent && parent->GetComponent<Image>() && parent->GetComponent<RectTransform>()) {
                    Rect box = text->GetScreenRect(), picture = parent->GetComponent<RectTransform>()->GetScreenRect();
                    const float slack = 0.5f;
                    const float scale = text->fontSize > 0 ? float(fit.fontSize) / float(text->fontSize) : 1.0f;
                    const float side = std::min({0.15f * picture.height, 0.05f * picture.width, 12 * scale}) - slack;
                    if (box.x < picture.x + side || box.x + box.width > picture.x + picture.width - side || box.y < picture.y - slack ||
                        box.y + box.height > picture.y + picture.height + slack)
                        why << (why.str().empty() ? "" : "; ") << "its box comes closer than " << side + slack << " px to the sides of the picture it is on, or past its top or bottom";
                }
                if (!why.str().empty()) found.push_back(o.Path() + " \"" + text->text + "\": " + why.str());
            }
            for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.GetChild(i));
        };
        for (SceneObject* root : game.world().Roots()) walk(walk, *root);
        return found;
    }
    void ExpectAllFit(const std::string& when)
    {
        const Screen& screen = game.world().screen;
        for (const std::string& misfit : Misfits()) {
            const std::string where = texts.CurrentLanguage() + " " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
            // A text that stays out of its box is told once, not after every step.
            if (reported.insert(where + misfit).second) ADD_FAILURE() << where << " " << when << ": " << misfit;
        }
    }

    static constexpr std::pair<int, int> Screens[] = {{720, 1280}, {1280, 720}, {540, 960}};
    SdlFontMetrics font{std::string(DRESSUP_CONTENT_DIR) + "/" + ShippedFont};
    std::set<std::string> reported;
    HeadlessClipboard clipboard;
    SimLocalization texts; // outlives the game's components
    TestSupport::Game game;
};

// Every object shown at once, so that the panels and popups that open later are measured too.
TEST_F(ShippedTextFitTest, EveryTextFitsItsBoxInEveryLanguageAndOrientation)
{
    ASSERT_GT(font.Height(20), 0) << "the shipped font opens";
    for (SceneObject* root : game.world().Roots()) ShowAll(*root);
    for (const std::string& language : texts.Languages()) {
        ASSERT_TRUE(texts.SetCurrentLanguage(language));
        for (auto [width, height] : Screens) {
            Resize(width, height);
            ExpectAllFit("with everything shown");
        }
    }
}

// The texts the game writes itself (messages, questions, the screenshot popup), as a player
// gets them, with the longest numbers and codes.
TEST_F(ShippedTextFitTest, TheMessagesTheGameWritesFitInEveryLanguage)
{
    auto* looks = game.world().FindObjectOfType<LooksController>();
    auto* popup = game.world().FindObjectOfType<ScreenPopupLocalize>();
    ASSERT_TRUE(looks && popup);
    const int last = 5; // the sixth slot: "6" is as wide as any digit
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"opening My looks", [&] { looks->BtnToggleLooksPanel(); }},
        {"wearing an empty slot", [&] { looks->BtnWearLook(last); }},
        {"saving", [&] { looks->BtnSaveLook(last); }},
        {"saving over a look", [&] { looks->BtnSaveLook(last); }},
        {"answering yes", [&] { looks->BtnConfirm(true); }},
        {"deleting", [&] { looks->BtnDeleteLook(last); }},
        {"answering yes", [&] { looks->BtnConfirm(true); }},
        {"sharing", [&] { looks->BtnShare(); }},
        {"putting on an empty field", [&] { looks->BtnPutOnCode(); }},
        {"pasting nothing", [&] { clipboard.SetText(""); looks->BtnPaste(); }},
        {"pasting a code", [&] { looks->BtnShare(); looks->BtnPaste(); }},
        {"closing My looks", [&] { looks->BtnToggleLooksPanel(); }},
        {"a picture saved", [&] { popup->ExportSuccessCallback({720, 1280}); }},
        {"a picture not saved", [&] { popup->CloseScreenshotStatusPopup(); popup->ExportFailureCallback({}); }},
        {"no permission", [&] { popup->CloseScreenshotStatusPopup(); popup->ExportFailurePermissionCallback(); }},
    };
    for (const std::string& language : texts.Languages()) {
        ASSERT_TRUE(texts.SetCurrentLanguage(language));
        for (auto [width, height] : Screens) {
            Resize(width, height);
            for (const auto& [what, step] : steps) {
                step();
                game.Frames(1);
                ExpectAllFit("after " + what);
            }
            popup->CloseScreenshotStatusPopup();
        }
    }
}

// The parent's gate writes its question itself: every sum of the table, in every language.
TEST_F(ShippedTextFitTest, EveryQuestionOfTheParentsGateFitsInEveryLanguage)
{
    auto* gate = game.world().FindObjectOfType<Tovi::ParentalGate>(true);
    ASSERT_TRUE(gate);
    const int sums = (Tovi::ParentalGate::LargestFactor - Tovi::ParentalGate::SmallestFactor + 1) *
                     (Tovi::ParentalGate::LargestFactor - Tovi::ParentalGate::SmallestFactor + 1);
    for (const std::string& language : texts.Languages()) {
        ASSERT_TRUE(texts.SetCurrentLanguage(language));
        for (auto [width, height] : Screens) {
            Resize(width, height);
            std::set<std::string> asked;
            for (int tries = 0; int(asked.size()) < sums && tries < 100 * sums; ++tries) {
                gate->Open([] {});
                if (!asked.insert(gate->question).second) continue;
                game.Frames(1);
                ExpectAllFit("asking \"" + gate->question + "\"");
            }
            EXPECT_EQ(int(asked.size()), sums) << language;
            gate->BtnClose();
        }
    }
}

} // namespace
