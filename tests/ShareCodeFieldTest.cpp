// The share-code field: what typing, the editing keys and the paste shortcut leave in it, and
// when it holds the keyboard.
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "looks/ShareCodeField.h"
#include "platform/backends/headless/HeadlessClipboard.h"
#include "platform/backends/headless/HeadlessTextInput.h"
#include "platform/ui/Text.h"

using namespace Platform;
using Tovi::Looks::ShareCodeField;

namespace {

// Drives a ShareCodeField through whole frames with a headless clipboard and keyboard, and checks
// the value, caret, shown text and focus that result. SetUp loads the scene below anew for each
// test, hands both devices to the World and records what the field submits. Input takes one path:
// Frame begins an input frame, lets the test fill it, then runs the World; Type and Key are short
// forms of it. The first test runs a table of edits on one field, the second takes one field
// through gaining and losing the keyboard.
constexpr const char* kScene = R"({"objects": [{"name": "Canvas", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Canvas", "referenceResolution": [720, 1280]}], "children": [
  {"name": "Field", "id": "field", "components": [
     {"type": "RectTransform", "sizeDelta": [300, 80]},
     {"type": "ShareCodeField", "text": "field_text", "placeholder": "field_hint", "maxLength": 8}],
   "children": [
     {"name": "Hint", "id": "field_hint", "components": [{"type": "RectTransform"}]},
     {"name": "Text", "id": "field_text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})";

class ShareCodeFieldTest : public ::testing::Test {
protected:
    // Before the game: the field lets the keyboard go as the World ends.
    HeadlessClipboard clipboard;
    HeadlessTextInput keyboard;
    // Declared after the two devices and so destroyed before them; the World holds plain pointers
    // to both.
    TestSupport::Game game;
    ShareCodeField* field = nullptr;
    std::vector<std::string> submitted;

    void SetUp() override
    {
        game.world().clipboard = &clipboard;
        game.world().textInput = &keyboard;
        game.Load(kScene);
        field = game.world().FindObjectOfType<ShareCodeField>();
        // A fatal failure here keeps gtest from running the test body, so the tests use field
        // without checking it.
        ASSERT_NE(field, nullptr);
        field->onSubmit.Subscribe([this](const std::string& code) { submitted.push_back(code); });
    }
    // One frame with this input.
    void Frame(const std::function<void(Input&)>& give = {})
    {
        game.world().input.BeginFrame();
        if (give) give(game.world().input);
        game.world().RunFrame();
    }
    void Type(const std::string& text)
    {
        Frame([&](Input& in) { in.inputString = text; });
    }
    void Key(int key)
    {
        Frame([&](Input& in) { in.keysDown.push_back(key); });
    }
    // What the player sees, which can differ from Value(): while focused, the caret is part of
    // this text.
    std::string Shown() { return game.Object("Canvas/Field/Text").GetComponent<Text>()->text; }
};

TEST_F(ShareCodeFieldTest, EditsLeaveTheCodesOwnLettersWithinTheLimit)
{
    // One frame of input. A key of 0 means the text is typed; any other key is pressed and the
    // text is ignored.
    struct Step {
        std::string typed; // typed, or empty for the key
        int key = 0;
    };
    struct Case {
        const char* what;
        std::string clipboard;
        std::vector<Step> steps;
        std::string value;
        int caret;
    };
    using namespace KeyCode;
    // The limit is the scene's maxLength of 8. For the backspace case the caret goes 4, 3, 2, then
    // the 2 before it is taken, which leaves 134 and caret 1. In the last case two places are
    // used, so six of the eight pasted letters fit.
    const std::vector<Case> cases = {
        {"lower case, dashes and spaces", "", {{"1ab-c d"}}, "1ABCD", 5},
        {"I and L read as 1, O as 0", "", {{"iLo"}}, "110", 3},
        {"letters codes never use, and bytes of other scripts", "", {{"u!?\xc3\xa9#"}}, "", 0},
        {"the limit cuts what comes after it", "", {{"123456789"}}, "12345678", 8},
        {"backspace takes the character before the caret", "", {{"1234"}, {"", LeftArrow}, {"", LeftArrow}, {"", Backspace}}, "134", 1},
        {"nothing before the caret to take", "", {{"12"}, {"", LeftArrow}, {"", LeftArrow}, {"", Backspace}, {"", LeftArrow}}, "12", 0},
        {"the caret stops at the end", "", {{"12"}, {"", RightArrow}, {"", LeftArrow}, {"3"}}, "132", 2},
        {"the paste shortcut puts the clipboard in at the caret", "ab cd", {{"12"}, {"", LeftArrow}, {"", Paste}}, "1ABCD2", 5},
        {"a paste goes in only as far as the limit", "abcdefgh", {{"12"}, {"", Paste}}, "12ABCDEF", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One field serves all the cases, so the value and the clipboard of the case before must
        // not leak into this one.
        field->SetValue("");
        clipboard.SetText(c.clipboard);
        field->BtnFocus();
        for (const Step& step : c.steps)
            if (step.key)
                Key(step.key);
            else
                Type(step.typed);
        EXPECT_EQ(field->Value(), c.value);
        EXPECT_EQ(field->Caret(), c.caret);
        // No step is Enter, so neither reaching the limit nor pasting may submit the code.
        EXPECT_TRUE(submitted.empty());
    }
}

TEST_F(ShareCodeFieldTest, HoldsTheKeyboardFromATapUntilEnterAPressElsewhereOrItGoes)
{
    // Unfocused, typing goes nowhere and the hint shows.
    Type("12");
    EXPECT_EQ(field->Value(), "");
    EXPECT_TRUE(game.Object("Canvas/Field/Hint").IsActiveSelf());
    EXPECT_FALSE(keyboard.IsActive());

    field->BtnFocus();
    // Checked without a frame in between: BtnFocus itself starts the keyboard, gives it the
    // field's place and hides the hint.
    EXPECT_TRUE(keyboard.IsActive());
    EXPECT_GT(keyboard.Field().width, 0) << "the keyboard is told where the field is";
    EXPECT_FALSE(game.Object("Canvas/Field/Hint").IsActiveSelf());
    Type("ab");
    EXPECT_EQ(Shown(), "AB|");
    // The caret blinks; the text keeps its place.
    for (int i = 0; i < 40; ++i) Frame();
    // Forty idle frames must end in the dark part of the blink; another blink time or frame rate
    // needs another count.
    EXPECT_EQ(Shown(), "AB ");

    Key(KeyCode::Return);
    EXPECT_EQ(submitted, std::vector<std::string>{"AB"});
    EXPECT_FALSE(field->Focused());
    EXPECT_FALSE(keyboard.IsActive());
    EXPECT_EQ(Shown(), "AB");

    // A press on the field keeps it; one elsewhere lets the keyboard go.
    field->BtnFocus();
    // A copy, so both presses below can be placed from it: 5 in from its corner is inside, 20 past
    // its width is outside.
    Rect area = keyboard.Field();
    Frame([&](Input& in) { in.touches.push_back({0, {area.x + 5, area.y + 5}, TouchPhase::Began}); });
    EXPECT_TRUE(field->Focused());
    Frame([&](Input& in) {
        in.mousePosition = {area.x + area.width + 20, area.y, 0};
        in.mouseButtonDown = true;
    });
    EXPECT_FALSE(field->Focused());
    EXPECT_FALSE(keyboard.IsActive());

    // The system puts the keyboard away: the field lets go, the text stays.
    field->BtnFocus();
    Type("c");
    keyboard.Stop();
    Frame();
    EXPECT_FALSE(field->Focused());
    EXPECT_EQ(Shown(), "ABC");

    // Hidden with the panel, it lets go too.
    field->BtnFocus();
    game.Object("Canvas/Field").SetActive(false);
    EXPECT_FALSE(keyboard.IsActive());
    // Still only the Enter: the other ways of losing focus submit nothing.
    EXPECT_EQ(submitted.size(), 1u);
}

} // namespace
