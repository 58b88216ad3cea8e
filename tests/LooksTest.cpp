// Looks: share codes, the undo line, the dice, the looks file, and the controller on the
// screen test scene with a looks panel of its own.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "TestSupport.h"
#include "dressup/GameDressUp.h"
#include "looks/ColourVariants.h"
#include "looks/LookFile.h"
#include "looks/LooksController.h"
#include "looks/OutfitHistory.h"
#include "looks/RandomOutfit.h"
#include "looks/ShareCode.h"
#include "platform/backends/headless/HeadlessClipboard.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/sim/SimLocalization.h"
#include "platform/sim/TermFile.h"

using namespace Platform;
using namespace Tovi::Looks;
using Tovi::SlotDecorator::EquippableItem;
using Tovi::SlotDecorator::GameDressUp;
using Json = nlohmann::json;

namespace Tovi::Looks {
// googletest finds this overload by argument-dependent lookup, so it has to be in the namespace of
// Look and not in the unnamed one below. A failed comparison then prints looks as "hat/0 dress/3"
// instead of raw bytes.
void PrintTo(const Look& look, std::ostream* out)
{
    for (const LookItem& item : look.items) *out << item.id << "/" << item.colour << " ";
}
} // namespace Tovi::Looks

namespace {

// The items go in through Look::Add in the order given, the same way the tests below build their
// looks piece by piece.
Look LookOf(std::initializer_list<LookItem> items)
{
    Look look;
    for (const LookItem& item : items) look.Add(item);
    return look;
}

// ---- share codes on a small catalogue -------------------------------------------------------

Catalogue SmallCatalogue()
{
    // An item is its id, its slots, its number of swatches, whether it is locked, and the index of
    // its group. The groups point back with indexes into the items, so the two lists must be
    // changed together. Tests also count on the positions: skins at 0 and 1, dress at 2, skirt at
    // 3.
    Catalogue c;
    c.items = {{"skin_a", {Slot::Skin}, 0, false, 0},
               {"skin_b", {Slot::Skin}, 0, false, 0},
               {"dress", {Slot::Shirt, Slot::Skirt}, 5, false, 1},
               {"skirt", {Slot::Skirt}, 5, false, 1},
               {"hat", {Slot::Hat}, 0, true, 2}};
    c.groups = {{"skin", {0, 1}, false}, {"clothes", {2, 3}, false}, {"hats", {4}, false}};
    // The skirt's slot can't be empty either, but the dress fills it from the shirt's slot.
    c.slotsThatCantBeEmpty = {Slot::Skin, Slot::Skirt};
    return c;
}

// The hat is locked in this catalogue and still makes the trip, so a code carries locked items.
// Leaving them out is up to whoever puts the look on, as the controller tests at the end show.
TEST(ShareCodeTest, RoundTripsEveryLookOfASmallCatalogue)
{
    Catalogue c = SmallCatalogue();
    // Every combination that a slot table can hold, in every colour; the skin is always on.
    for (int skin = 0; skin < 2; ++skin)
        for (int top = -1; top < 2; ++top)
            for (int colour = 0; colour <= 5; ++colour)
                for (bool hat : {false, true}) {
                    // A top of -1 means no clothes, 0 the dress and 1 the skirt, which share a
                    // slot and so are not combined. Colour 0 is the item's own colour and 1 to 5
                    // are its swatches. That makes 2 * 3 * 6 * 2 = 72 rounds, some of them equal
                    // because without clothes the colour has no effect.
                    Look look;
                    if (skin >= 0) look.Add({c.items[size_t(skin)].id, 0});
                    if (top >= 0) look.Add({c.items[size_t(2 + top)].id, colour});
                    if (hat) look.Add({"hat", 0});
                    std::string code = ShareCode::Encode(c, look);
                    ShareDecodeResult back = ShareCode::Decode(c, code);
                    ASSERT_TRUE(back.Ok()) << code << ": " << back.error;
                    EXPECT_EQ(back.look, look) << code;
                    // MaxLength is worked out from the catalogue alone, so it has to hold for
                    // whichever look is encoded.
                    EXPECT_LE(code.size(), ShareCode::MaxLength(c));
                }
}

TEST(ShareCodeTest, ReadsWhatAPersonTypes)
{
    Catalogue c = SmallCatalogue();
    std::string code = ShareCode::Encode(c, LookOf({{"skin_b", 0}, {"dress", 3}, {"hat", 0}}));
    std::string typed;
    for (size_t i = 0; i < code.size(); ++i) {
        char ch = char(std::tolower(code[i]));
        if (ch == '0') ch = 'o';
        if (ch == '1') ch = (i % 2) ? 'l' : 'I';
        typed += ch;
        if (i % 4 == 3) typed += (i % 8 == 7) ? " " : "-";
    }
    ShareDecodeResult back = ShareCode::Decode(c, typed);
    ASSERT_TRUE(back.Ok()) << typed << ": " << back.error;
    EXPECT_EQ(back.look, LookOf({{"skin_b", 0}, {"dress", 3}, {"hat", 0}}));
}

// The two check characters that make `body` a code this catalogue's check accepts, found by
// trying all 1024: a stand-in for a code crafted to pass the check.
std::string WithPassingCheck(const Catalogue& c, const std::string& body)
{
    // The 32 characters of a code leave out I, L, O and U. Two of them give 32 * 32 = 1024
    // endings, or 10 bits of check.
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (char a : alphabet)
        for (char b : alphabet) {
            std::string code = body + a + b;
            ShareDecodeResult r = ShareCode::Decode(c, code);
            // A candidate counts as passing when the decoder complains about something else or not
            // at all. This hangs on the wording of the message: if it changed, the first ending
            // tried, "00", would be returned as passing.
            if (r.error.find("does not check out") == std::string::npos) return code;
        }
    return body;
}

TEST(ShareCodeTest, BadCodesSayWhatIsWrong)
{
    Catalogue c = SmallCatalogue();
    std::string good = ShareCode::Encode(c, LookOf({{"skin_a", 0}, {"dress", 2}}));
    std::string wrongChar = good;
    // Position 0 is the version, so the change is made at position 1. The new character is one
    // that codes do use, which leaves the check characters as the part that notices.
    wrongChar[1] = wrongChar[1] == 'A' ? 'B' : 'A';
    std::string swapped = good;
    std::swap(swapped[1], swapped[2]);
    // Swapping two equal characters would leave a good code, and the case below would then fail
    // for the wrong reason.
    ASSERT_NE(swapped, good) << "pick a look whose code has two different neighbours there";
    std::string newer = good;
    // Only the version character changes. The expected message names the version, so the decoder
    // must judge that before it reports a check that fails.
    newer[0] = '3';
    std::string older = good;
    older[0] = '1';
    // A bigger catalogue's item in the highest slot: a number this one cannot hold.
    Catalogue bigger = c;
    // The scarf becomes item 5, one past the last index of the small catalogue.
    bigger.items.push_back({"scarf", {Slot::Hijab}, 0, false, 2});
    std::string fromBigger = ShareCode::Encode(bigger, LookOf({{"scarf", 0}}));
    // The same items, one more colour for the skirt: the digits of the look mean other things.
    Catalogue recoloured = c;
    // The skirt goes from five swatches to six while the ids and their order stay the same, so
    // only the fingerprint can tell the two catalogues apart.
    recoloured.items[3].swatches = 6;
    std::string fromRecoloured = ShareCode::Encode(recoloured, LookOf({{"skin_a", 0}, {"dress", 2}}));
    // The check characters hold 10 bits, hence the mask with 1023. If both fingerprints agreed in
    // those bits, the code of the recoloured catalogue could pass the check and its case below
    // would prove nothing.
    ASSERT_NE(ShareCode::Fingerprint(recoloured) & 1023, ShareCode::Fingerprint(c) & 1023);

    // The message is a piece to look for in the error, not the whole of it. A byte that isn't text
    // is reported without being quoted, unlike 'U' and '!'. The last case drops the two check
    // characters of the bigger catalogue's code and finds new ones, so that decoding gets past the
    // check and meets the item number itself.
    struct Case {
        std::string name, code, message;
    } cases[] = {
        {"empty", "", "There is no share code to read."},
        {"only spaces", "  - -  ", "There is no share code to read."},
        {"a letter codes never use", good.substr(0, 3) + "U" + good.substr(3), "a character codes never use: 'U'"},
        {"a symbol", good + "!", "a character codes never use: '!'"},
        {"a byte that is not text", good + "\xff", "a character codes never use."},
        {"a newer version", newer, "of version 3; this game reads version 2 codes"},
        {"an older version", older, "of version 1; this game reads version 2 codes"},
        {"version zero", "0" + good.substr(1), "of version 0"},
        {"too short", good.substr(0, 2), "too short"},
        {"a mistyped character", wrongChar, "does not check out"},
        {"two characters swapped", swapped, "does not check out"},
        {"a character left out", good.substr(0, 2) + good.substr(3), "does not check out"},
        {"far too long", good + std::string(80, 'A'), "too long"},
        {"made with a bigger catalogue", fromBigger, "made with an older catalogue"},
        {"made before a colour was added", fromRecoloured, "made with an older catalogue"},
        {"a number beyond this catalogue's items, check and all",
         WithPassingCheck(c, fromBigger.substr(0, fromBigger.size() - 2)), "names items this game does not have"},
    };
    // The English words of an error exist twice, in the decoder and in en.txt. Comparing them word
    // for word for these cases keeps a change in one place from going unnoticed in the other.
    TermFile english = TermFile::Parse(TestSupport::ReadFile(DRESSUP_CONTENT_DIR "/localization/en.txt"), "en.txt");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ShareDecodeResult r = ShareCode::Decode(c, k.code);
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.error.find(k.message), std::string::npos) << r.error;
        EXPECT_TRUE(r.look.Empty());
        // The players' languages have the message: its term reads in English as the decoder says.
        auto term = english.terms.find(r.errorTerm);
        ASSERT_NE(term, english.terms.end()) << r.errorTerm;
        EXPECT_EQ(term->second, r.errorEnglish);
    }
}

// ---- the undo line --------------------------------------------------------------------------

TEST(OutfitHistoryTest, UndoesFiftyStepsAndRedoStopsAtANewChange)
{
    OutfitHistory history;
    history.Start(LookOf({{"start", 0}}));
    EXPECT_FALSE(history.Record(LookOf({{"start", 0}}))) << "no change, no step";
    // More changes than the history has to keep, so the oldest ones are dropped and the start is
    // no longer reachable.
    for (int i = 0; i < 80; ++i) EXPECT_TRUE(history.Record(LookOf({{"step" + std::to_string(i), 0}})));
    ASSERT_GE(history.UndoDepth(), 50u);
    size_t depth = history.UndoDepth();
    std::optional<Look> last;
    for (size_t i = 0; i < depth; ++i) last = history.Undo();
    EXPECT_FALSE(history.Undo()) << "nothing behind the oldest kept step";
    // The last change was step79, and undoing the whole depth goes back that many steps: with a
    // depth of 50 this is step29, which is the oldest look kept.
    EXPECT_EQ(*last, LookOf({{"step" + std::to_string(79 - int(depth)), 0}}));
    EXPECT_EQ(history.RedoDepth(), depth);
    history.Redo();
    history.Record(LookOf({{"branch", 0}}));
    EXPECT_EQ(history.RedoDepth(), 0u) << "a new change drops what redo would replay";
    // The redo above moved one step forward, to step30 with a depth of 50, and "branch" was
    // recorded on top of it. Undoing the branch must lead back there.
    EXPECT_EQ(*history.Undo(), LookOf({{"step" + std::to_string(80 - int(depth)), 0}}));
}

// ---- the looks file -------------------------------------------------------------------------

TEST(LookFileTest, DamagedFilesAreKeptAsideWithOneWarning)
{
    // The cases run from the outside in: no bytes, broken JSON, the wrong format name, a version
    // this reader doesn't know, and a field of the wrong type. The last string is a piece of the
    // one warning expected.
    struct Case {
        std::string name, text, why;
    } cases[] = {
        {"empty", "", "empty"},
        {"cut off", R"({"format": "dressup-looks", "version": 1, "current": [{"id": "ha)", "not valid JSON"},
        {"another file", R"({"format": "dressup-settings", "version": 1, "values": {}})", "not a looks file"},
        {"a later version", R"({"format": "dressup-looks", "version": 7})", "unsupported version 7"},
        {"saved is not a list", R"({"format": "dressup-looks", "version": 1, "saved": 5})", "\"saved\" is not a list"},
    };
    for (const Case& k : cases) {
        std::string dir = TestSupport::MakeTempDir();
        std::string path = dir + "/looks.json";
        TestSupport::WriteFile(path, k.text);
        TestSupport::LogCapture log;
        LooksData data = LookFile(path).Read();
        EXPECT_EQ(data, LooksData{}) << k.name;
        ASSERT_EQ(log.Warnings().size(), 1u) << k.name;
        EXPECT_NE(log.Warnings()[0].find(k.why), std::string::npos) << k.name << ": " << log.Warnings()[0];
        // The warning must also say where the damaged file went, and the checks after it hold it
        // to that: the same bytes under the new name and nothing left under the old one.
        EXPECT_NE(log.Warnings()[0].find("kept as " + path + ".bad"), std::string::npos) << k.name;
        EXPECT_EQ(TestSupport::ReadFile(path + ".bad"), k.text) << k.name << ": the player's data is still there";
        EXPECT_FALSE(std::filesystem::exists(path)) << k.name;
        std::filesystem::remove_all(dir);
    }
}

// Each kind of damage against what the player keeps: the looks that still read, the file
// itself (as a ".bad" copy or left where it was), and whether later changes reach the disk.
TEST(LookFileTest, EveryDamageKeepsWhatStillReadsAndTheFileItself)
{
    // The starting point is a hat worn in colour 1 and three saved slots: the dress in colour 2,
    // an empty slot, and the skirt.
    const std::string good = LookFile::ToText({LookOf({{"hat", 1}}), {LookOf({{"dress", 2}}), std::nullopt, LookOf({{"skirt", 0}})}});
    std::string badColour = good;
    // The 11 is the length of the text being replaced, and the search depends on the exact spacing
    // ToText writes. With other spacing find would return npos and replace would throw
    // std::out_of_range. The search finds the dress because its colour is the one 2 in the file.
    badColour.replace(badColour.find("\"colour\": 2"), 11, "\"colour\": 300");
    std::string noId = good;
    noId.replace(noId.find("\"id\": \"hat\""), 11, "\"ID\": \"hat\"");
    // Half of the text is no longer valid JSON, so unlike the two edits above nothing can be read
    // from it.
    const std::string cut = good.substr(0, good.size() / 2);
    // Takes up each name a damaged file could be moved to, from ".bad" and ".bad.1" up to the last
    // number allowed. They are folders with something inside, and a file can't be renamed over a
    // folder.
    auto blockRescue = [](const std::string& path) {
        for (int n = 0; n < Platform::kKeptDamagedFiles; ++n)
            std::filesystem::create_directories(path + ".bad" + (n ? "." + std::to_string(n) : "") + "/inside");
    };
    auto olderCopy = [](const std::string& path) { TestSupport::WriteFile(path + ".bad", "an older damaged file"); };
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(const std::string&)> arrange;
        LooksData kept;   // what the file reads as
        const char* named; // in the one warning
        bool keptAside;    // moved to ".bad"; else left where it was
        bool saves;        // later changes are written
    };
    // Two rules show in the table. A bad look costs just itself: its slot becomes empty and the
    // others keep their places. And when the damaged file could not be moved aside, saving is off
    // for the run, since a write would replace the only copy of the player's data. In the messages
    // saved looks count from 1 and their items from 0.
    const Case cases[] = {
        {"one bad colour in one saved look", badColour, nullptr,
         {LookOf({{"hat", 1}}), {std::nullopt, std::nullopt, LookOf({{"skirt", 0}})}}, "saved look 1 item 0 has a \"colour\"",
         true, true},
        {"the worn look without an id", noId, nullptr, {std::nullopt, {LookOf({{"dress", 2}}), std::nullopt, LookOf({{"skirt", 0}})}},
         "\"current\" item 0 has no \"id\"", true, true},
        {"a second damaged file", cut, olderCopy, {}, "not valid JSON", true, true},
        {"damaged, nowhere to keep it", cut, blockRescue, {}, "could not keep it", false, false},
        {"one bad look, nowhere to keep it", badColour, blockRescue,
         {LookOf({{"hat", 1}}), {std::nullopt, std::nullopt, LookOf({{"skirt", 0}})}}, "could not keep it", false, false},
        {"a folder in its place", "", [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); }, {},
         "is a folder", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = TestSupport::MakeTempDir();
        std::string path = dir + "/looks.json";
        // The folder case has no bytes, so no file is written and its arrange step can put a
        // folder at that path.
        if (!c.bytes.empty()) TestSupport::WriteFile(path, c.bytes);
        if (c.arrange) c.arrange(path);
        TestSupport::LogCapture log;
        LookFile file(path);
        LooksData data = file.Read();
        EXPECT_EQ(data, c.kept);
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find(c.named), std::string::npos) << log.Warnings()[0];
        if (!c.bytes.empty()) {
            EXPECT_EQ(TestSupport::ReadFile(c.keptAside ? path + ".bad" : path), c.bytes);
        }
        // The newest damaged file gets the plain ".bad" name, so the older copy must have moved on
        // to ".bad.1" rather than being replaced.
        if (std::string(c.name) == "a second damaged file") {
            EXPECT_EQ(TestSupport::ReadFile(path + ".bad.1"), "an older damaged file");
        }
        EXPECT_EQ(file.CanSave(), c.saves);
        // Once the original is moved aside, the looks that still read exist in memory only until
        // they are written again. With nothing read there is nothing to put back, so the cut-off
        // file asks for no write.
        EXPECT_EQ(file.NeedsWrite(), c.saves && !(c.kept == LooksData{})) << "what still read goes back at once";
        data.saved.push_back(LookOf({{"later", 0}}));
        EXPECT_EQ(file.Write(data), c.saves);
        if (c.saves) {
            // A second LookFile reads the result, so the comparison is with the disk and not with
            // anything the first one remembers.
            EXPECT_EQ(LookFile(path).Read(), data);
        } else if (!c.bytes.empty()) {
            EXPECT_EQ(TestSupport::ReadFile(path), c.bytes) << "nothing was written over the only copy";
        }
        // Still the one warning from the read: a write that is refused adds no message of its own.
        EXPECT_EQ(log.Warnings().size(), 1u);
        EXPECT_TRUE(log.Errors().empty());
        std::filesystem::remove_all(dir);
    }
}

// A file the game may not read may still hold the player's looks: it stays, and nothing is
// written over it in that run.
TEST(LookFileTest, AnUnreadableFileIsLeftAloneAndNeverWrittenOver)
{
    std::string dir = TestSupport::MakeTempDir();
    std::string path = dir + "/looks.json";
    const std::string saved = LookFile::ToText({LookOf({{"hat", 1}}), {LookOf({{"dress", 2}})}});
    TestSupport::WriteFile(path, saved);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    std::filesystem::permissions(dir, std::filesystem::perms::all); // only the file's own rights keep it
    // The read has to happen without root's rights, because root could open the file in spite of
    // its mode. The child returns the first thing that went wrong as text, or an empty string.
    std::string report = TestSupport::InChildWithoutRights([&]() -> std::string {
        TestSupport::LogCapture log;
        LookFile file(path);
        if (!(file.Read() == LooksData{}) || file.CanSave()) return "expected no looks and no saving";
        // Three different looks are tried, so a refusal that held for just the first write would
        // be noticed.
        for (int change = 0; change < 3; ++change)
            if (file.Write({LookOf({{"hat", change}}), {}})) return "a write claimed to succeed";
        if (log.Warnings().size() != 1 || log.Warnings()[0].find("Permission denied") == std::string::npos)
            return "expected one warning naming the denied read";
        if (!log.Errors().empty()) return "errors: " + log.Errors()[0];
        return "";
    });
    EXPECT_EQ(report, "");
    // The test needs the right to read again before it can compare the bytes.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(TestSupport::ReadFile(path), saved);
    // The folder still holds one entry, the file itself, so neither a ".bad" copy nor a temporary
    // file was made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(dir);
}

// Temporary files of runs that were killed go at the next start; a running copy's stay.
TEST(LookFileTest, LeftoversOfKilledRunsAreRemovedAtTheNextStart)
{
    std::string dir = TestSupport::MakeTempDir();
    std::string path = dir + "/looks.json";
    // A good file comes first, so that the read below also shows the clean-up leaves the real
    // looks alone.
    ASSERT_TRUE(LookFile(path).Write({LookOf({{"hat", 1}}), {}}));
    // The child ends at once, which gives an id that was real and whose process is gone. waitpid
    // matters here: until it is collected, an ended child still counts as an existing process.
    // _exit keeps the child from running the test program's exit handlers or flushing its buffers.
    pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    // A temporary file is named after the looks file, then ".tmp.", the id of the process that
    // wrote it, and a number. The parent process is surely alive, so it plays the running copy.
    const std::string dead = path + ".tmp." + std::to_string(ended) + ".0";
    const std::string mine = path + ".tmp." + std::to_string(::getpid()) + ".7";
    const std::string running = path + ".tmp." + std::to_string(::getppid()) + ".1";
    const std::string other = dir + "/looks.json.tmp.notes";
    for (const std::string& name : {dead, mine, running, other}) TestSupport::WriteFile(name, "half a look");
    LookFile file(path);
    EXPECT_EQ(file.Read().current, LookOf({{"hat", 1}}));
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_FALSE(std::filesystem::exists(mine)) << "an earlier process had our id";
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(other)) << "not a name the game makes";
    std::filesystem::remove_all(dir);
}

TEST(LookFileTest, WritesWholeAndReadsBack)
{
    std::string dir = TestSupport::MakeTempDir();
    // The folder "sub" does not exist yet, so Write has to create it.
    LookFile file(dir + "/sub/looks.json");
    LooksData data;
    data.current = LookOf({{"hat", 2}, {"skin_a", 0}});
    // Empty slots at the front and at the end must come back as empty slots. If they were skipped,
    // the dress would move to the first slot.
    data.saved = {std::nullopt, LookOf({{"dress", 5}}), std::nullopt};
    ASSERT_TRUE(file.Write(data));
    EXPECT_FALSE(std::filesystem::exists(dir + "/sub/looks.json.tmp"));
    EXPECT_EQ(file.Read(), data);
    std::filesystem::remove_all(dir);
}

// ---- the dice on the shipped catalogue ------------------------------------------------------

class ShippedLooksTest : public ::testing::Test {
protected:
    TestSupport::Game game;
    TestSupport::LogCapture log;
    HeadlessClipboard clipboard;
    LooksController* looks = nullptr;
    GameDressUp* dressUp = nullptr;

    void SetUp() override
    {
        // The clipboard is handed over before the scene loads, so the controller has it from its
        // first moment.
        game.world().clipboard = &clipboard;
        game.Load(TestSupport::ReadFile(DRESSUP_CONTENT_DIR "/scenes/dressup.json"));
        looks = game.world().FindObjectOfType<LooksController>();
        dressUp = game.world().FindObjectOfType<GameDressUp>();
        ASSERT_NE(looks, nullptr);
        ASSERT_NE(dressUp, nullptr);
    }
    // The settings go in because they decide what is unlocked. Tests that unlock something set the
    // key first and read the catalogue afterwards.
    const Catalogue& Read() { return looks->GetWardrobe().Read(game.world().settings); }
};

TEST_F(ShippedLooksTest, EveryItemInEveryColourSurvivesAShareCode)
{
    const Catalogue& c = Read();
    Look defaults = looks->GetWardrobe().Worn();
    size_t longest = 0;
    // Colour 0 is the item as drawn and the swatches follow from 1, so the loop runs up to and
    // including the number of swatches.
    for (const CatalogueItem& item : c.items)
        for (int colour = 0; colour <= item.swatches; ++colour) {
            // The item over the default look, replacing what it conflicts with.
            Look dressed;
            // What conflicts with the item is left out beforehand, because a look with two items
            // in one slot is not something the doll can wear.
            for (const LookItem& worn : defaults.items) {
                int other = c.Find(worn.id);
                if (other >= 0 && !c.Conflict(other, c.Find(item.id))) dressed.Add(worn);
            }
            dressed.Add({item.id, colour});
            std::string code = ShareCode::Encode(c, dressed);
            longest = std::max(longest, code.size());
            ShareDecodeResult back = ShareCode::Decode(c, code);
            ASSERT_TRUE(back.Ok()) << item.id << " " << colour << ": " << back.error;
            EXPECT_EQ(back.look, dressed) << item.id << " " << colour;
        }
    // The first limit is for the codes measured here, one item at a time over the default look.
    // The second is the catalogue's own upper bound, which also covers combinations this loop
    // doesn't build.
    EXPECT_LE(longest, 24u);
    EXPECT_LE(ShareCode::MaxLength(c), 24u) << "every look of the catalogue fits a short code";
}

TEST_F(ShippedLooksTest, TheDiceKeepsEveryRuleOverManySeeds)
{
    // Lock a few, unlock one of them as the reward would.
    game.settings().SetInt("LockIcon3Group0number_doll0", 1); // the party dress: unlocked
    const Catalogue& c = Read();
    int party = c.Find("dress_party"), gown = c.Find("dress_gown");
    ASSERT_GE(party, 0);
    EXPECT_FALSE(c.items[size_t(party)].locked);
    EXPECT_TRUE(c.items[size_t(gown)].locked);

    Look current = looks->GetWardrobe().Worn();
    // Backgrounds and decorations are remembered by id, since the dice has to leave them as they
    // are. The set must not be empty, or the comparison for each seed below would have nothing to
    // show.
    std::set<std::string> sceneBefore;
    for (const LookItem& item : current.items)
        if (looks->GetWardrobe().InSceneGroup(item.id)) sceneBefore.insert(item.id);
    ASSERT_FALSE(sceneBefore.empty());

    std::set<std::string> everSeen;
    // Fixed seeds make a failure repeatable: the message names the seed, and the same number
    // brings the same look again.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        Random random(seed);
        Look look = RandomOutfit(c, current, random);
        std::vector<int> chosen;
        std::map<int, int> perGroup;
        std::set<std::string> scene;
        for (const LookItem& item : look.items) {
            int index = c.Find(item.id);
            ASSERT_GE(index, 0) << item.id;
            const CatalogueItem& entry = c.items[size_t(index)];
            EXPECT_FALSE(entry.locked) << "seed " << seed << ": " << item.id;
            EXPECT_LE(item.colour, entry.swatches) << item.id;
            // Each item is compared with the ones before it, so a pair is checked once and an item
            // is not compared with itself.
            for (int other : chosen) EXPECT_FALSE(c.Conflict(index, other)) << "seed " << seed << ": " << item.id;
            chosen.push_back(index);
            // What stays from the current look fills the slots that can't be empty; what is new
            // comes one per group.
            if (c.groups[size_t(entry.group)].leftAloneByRandom) {
                scene.insert(item.id);
            } else if (!current.Contains(item.id)) {
                // Items kept from the current look don't count. A group may therefore show two
                // items, one kept and one new, but not two new ones.
                EXPECT_EQ(++perGroup[entry.group], 1) << "seed " << seed << ": two new items from one group";
            }
            everSeen.insert(item.id);
        }
        EXPECT_EQ(scene, sceneBefore) << "seed " << seed << ": backgrounds and decorations stay";
        // A whole outfit: one top and one bottom (or a dress for both) and shoes, never
        // underwear or swimwear in their place.
        ASSERT_FALSE(c.outfitNeeds.empty());
        // A need is a list of slots that one item has to cover. A dress can cover the need for a
        // top and the need for a bottom, so it may turn up in more than one round of this loop.
        for (const std::vector<Slot>& need : c.outfitNeeds) {
            std::vector<std::string> covering;
            for (int index : chosen)
                for (Slot t : c.items[size_t(index)].slots)
                    if (std::find(need.begin(), need.end(), t) != need.end()) {
                        covering.push_back(c.items[size_t(index)].id);
                        // Without the break, an item with two slots in the same need would be
                        // listed twice and look like two items.
                        break;
                    }
            ASSERT_EQ(covering.size(), 1u) << "seed " << seed << ": " << ::testing::PrintToString(covering) << " for slot "
                                           << int(need[0]);
            // Slots that can't be empty are filled in any case, so an item from one of them is not
            // what makes an outfit whole. The item covering the need must have no such slot.
            int index = c.Find(covering[0]);
            for (Slot t : c.items[size_t(index)].slots)
                EXPECT_FALSE(c.SlotCantBeEmpty(t)) << "seed " << seed << ": " << covering[0] << " stands in for clothes";
        }
        // A slot counts as filled when one of the chosen items has it among its slots, not just as
        // its first one. In the line below == binds tighter than |=, so the result of the
        // comparison is what is added.
        for (Slot s : c.slotsThatCantBeEmpty) {
            bool filled = false;
            for (int index : chosen)
                for (Slot t : c.items[size_t(index)].slots) filled |= t == s;
            EXPECT_TRUE(filled) << "seed " << seed << ": slot " << int(s);
        }
    }
    // A dice that picked the same few items again and again could pass the checks above; this one
    // asks for variety over the 300 seeds.
    EXPECT_GT(everSeen.size(), 60u) << "the dice reaches across the catalogue";
    EXPECT_TRUE(everSeen.count("dress_party")) << "an unlocked item is fair game";
}

// One group that holds three slots that can't be empty, as the eyes group does.
Catalogue FaceCatalogue()
{
    // Positions matter here too: skins at 0 and 1, the face from 2 to 8, the hat at 9. The lashes
    // share the face group but their slot may stay empty, so they turn up only when the group's
    // turn isn't used for a slot that has to be filled.
    Catalogue c;
    c.items = {{"skin_a", {Slot::Skin}, 0, false, 0},  {"skin_b", {Slot::Skin}, 0, false, 0},
               {"eyes_a", {Slot::Eyes}, 0, false, 1},  {"eyes_b", {Slot::Eyes}, 0, false, 1},
               {"iris_a", {Slot::Irises}, 0, false, 1}, {"iris_b", {Slot::Irises}, 0, false, 1},
               {"brows_a", {Slot::Eyebrows}, 0, false, 1}, {"brows_b", {Slot::Eyebrows}, 0, false, 1},
               {"lashes", {Slot::Lashes}, 0, false, 1}, {"hat", {Slot::Hat}, 2, false, 2}};
    c.groups = {{"skin", {0, 1}, false}, {"face", {2, 3, 4, 5, 6, 7, 8}, false}, {"hats", {9}, false}};
    c.slotsThatCantBeEmpty = {Slot::Skin, Slot::Eyes, Slot::Irises, Slot::Eyebrows};
    return c;
}

TEST(RandomOutfitTest, AGroupOfSeveralSlotsThatCantBeEmptyGetsOneNewItemBesideTheCurrentOnes)
{
    Catalogue c = FaceCatalogue();
    Catalogue lockedBrows = c;
    // Item 6 is brows_a, which the dressed look below wears.
    lockedBrows.items[6].locked = true; // the worn brows may no longer be worn
    struct Case {
        const char* what;
        const Catalogue& catalogue;
        Look current;
        // With every slot filled by the current look, the face adds its one new item. With the
        // worn brows locked, brows_b has to come in for them, and the group may still have its
        // ordinary turn: two. With nothing worn, eyes, irises and eyebrows are missing: three.
        int newFromFace; // at most
    };
    // Every slot of this catalogue that can't be empty is filled here, so a random outfit has no
    // need to add to the face.
    const Look dressed = LookOf({{"skin_a", 0}, {"eyes_a", 0}, {"iris_a", 0}, {"brows_a", 0}});
    const Case cases[] = {
        {"every slot has a current item", c, dressed, 1},
        {"the current brows are locked: the face gives a second", lockedBrows, dressed, 2},
        {"nothing worn: the face fills all three itself", c, Look{}, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        bool lashesSeen = false;
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            Random random(seed);
            Look look = RandomOutfit(k.catalogue, k.current, random);
            // Counts the items that were not worn before, by group: 0 is the skin, 1 the face and
            // 2 the hats. Reading a group without new items gives 0.
            std::map<int, int> fresh;
            for (const LookItem& item : look.items) {
                const CatalogueItem& entry = k.catalogue.items[size_t(k.catalogue.Find(item.id))];
                EXPECT_FALSE(entry.locked) << item.id;
                if (!k.current.Contains(item.id)) ++fresh[entry.group];
                lashesSeen |= item.id == "lashes";
            }
            EXPECT_LE(fresh[0], 1) << "seed " << seed;
            EXPECT_LE(fresh[1], k.newFromFace) << "seed " << seed;
            EXPECT_LE(fresh[2], 1) << "seed " << seed;
            for (Slot s : k.catalogue.slotsThatCantBeEmpty) {
                bool filled = false;
                for (const LookItem& item : look.items)
                    for (Slot t : k.catalogue.items[size_t(k.catalogue.Find(item.id))].slots) filled |= t == s;
                EXPECT_TRUE(filled) << "seed " << seed << ": slot " << int(s);
            }
        }
        // The lashes are asked for only where the face has its one free turn. Were that turn spent
        // on eyes, irises or brows over all 200 seeds, the group's optional items could not be
        // reached.
        if (k.newFromFace == 1) {
            EXPECT_TRUE(lashesSeen) << "the group's other items get their turn";
        }
    }
}

TEST_F(ShippedLooksTest, TheDiceIsOneUndoStepAndKeepsEveryItemItChose)
{
    Look before = looks->GetWardrobe().Worn();
    for (int i = 0; i < 20; ++i) {
        // The game's generator and the preview start from the same seed, and RandomOutfit gets the
        // same catalogue and the same worn look. The preview thus tells what the button is about
        // to choose, provided the button draws no other random number first.
        game.world().random.Seed(uint32_t(100 + i));
        Random preview(uint32_t(100 + i));
        Look expected = RandomOutfit(Read(), looks->GetWardrobe().Worn(), preview);
        size_t depth = looks->History().UndoDepth();
        Look previous = looks->GetWardrobe().Worn();
        looks->BtnRandom();
        Look worn = looks->GetWardrobe().Worn();
        // Nothing the dice chose was knocked off by another of its choices.
        for (const LookItem& item : expected.items) EXPECT_EQ(worn.ColourOf(item.id), item.colour) << item.id;
        // A roll that gives the look already worn is no change, so it adds no step.
        EXPECT_EQ(looks->History().UndoDepth(), depth + (worn == previous ? 0u : 1u)) << "one step for the whole outfit";
    }
    // At most 20 steps were recorded, well within what the history keeps. Rolls without a step
    // leave some undos over, and those do nothing once the start is reached.
    for (int i = 0; i < 20; ++i) looks->BtnUndo();
    EXPECT_EQ(looks->GetWardrobe().Worn(), before);
}

} // namespace

// ---- the controller on the screen test scene ------------------------------------------------

namespace {

// Searches depth first through the children and returns a reference into the list, so the caller
// edits the scene in place. The reference lasts only until the array holding the object grows. An
// id that isn't there throws, which stops the test at the cause.
Json& FindById(Json& list, const std::string& id)
{
    std::function<Json*(Json&)> find = [&](Json& objects) -> Json* {
        for (Json& o : objects) {
            // Objects without an id read as an empty string here, so they are passed over instead
            // of throwing.
            if (o.value("id", "") == id) return &o;
            if (o.contains("children"))
                if (Json* found = find(o["children"])) return found;
        }
        return nullptr;
    };
    Json* found = find(list);
    if (!found) throw std::runtime_error("no object " + id);
    return *found;
}

// A UI object with a rectangle and at most one more component.
Json Ui(const std::string& name, Json component, Json children = Json::array(), const std::string& id = "")
{
    // A null component leaves the object with just its rectangle. Children and id are written only
    // when given, so that a plain object has no empty keys.
    Json components = Json::array();
    components.push_back(Json::object({{"type", "RectTransform"}, {"sizeDelta", Json::array({100, 100})}}));
    if (!component.is_null()) components.push_back(component);
    Json o = Json::object({{"name", name}, {"components", components}});
    if (!children.empty()) o["children"] = children;
    if (!id.empty()) o["id"] = id;
    return o;
}

// The screen test scene with the looks controller and a small panel of three slots; the
// purple t-shirt is offered locked and the red one has swatches.
Json LooksScene()
{
    // The scene starts from the file the screen tests use and the looks parts are added in memory.
    Json scene = Json::parse(TestSupport::ReadFile(DRESSUP_TEST_DIR "/scenes/screen.json"));
    Json slots = Json::array(), slotIds = Json::array();
    for (int i = 0; i < 3; ++i) {
        // The child names are part of the paths the tests look up, such as
        // "Canvas/Looks/Panel/LookSlot0/Thumbnail".
        slots.push_back(Ui("LookSlot" + std::to_string(i), nullptr,
                           Json::array({Ui("Thumbnail", nullptr), Ui("Empty", Json::object({{"type", "Text"}, {"text", "Empty"}}))}),
                           "slot_" + std::to_string(i)));
        slotIds.push_back("slot_" + std::to_string(i));
    }
    Json swatches = Json::array(), swatchIds = Json::array();
    // One image more than the red t-shirt has swatches: the first shows its own colour and the
    // other three show the swatches, matching colours 0 to 3.
    for (int i = 0; i < 4; ++i) {
        swatches.push_back(Ui("Swatch" + std::to_string(i), Json::object({{"type", "Image"}}), Json::array(), "swatch_" + std::to_string(i)));
        swatchIds.push_back("swatch_" + std::to_string(i));
    }
    // The controller refers to other objects by id. These strings have to match the ids given to
    // the objects built around and below it.
    Json controller = Json::object({{"type", "LooksController"}, {"dressUp", "camera"}, {"panelLooks", "panel"},
                                    {"lookSlots", slotIds}, {"popupConfirm", "confirm"}, {"textConfirm", "confirm_text"},
                                    {"messageBox", "message"}, {"textMessage", "message_text"},
                                    {"moveMessageOverPanel", true}, {"messageYOverPanel", 300},
                                    {"swatchRow", "swatches"}, {"swatchImages", swatchIds}});
    Json text = Json::object({{"type", "Text"}});
    Json looks = Ui("Looks", controller,
                    Json::array({Ui("Swatches", nullptr, swatches, "swatches"), Ui("Panel", nullptr, slots, "panel"),
                                 Ui("Confirm", nullptr, Json::array({Ui("Text", text, Json::array(), "confirm_text")}), "confirm"),
                                 Ui("Message", nullptr, Json::array({Ui("Text", text, Json::array(), "message_text")}), "message")}));
    // Under the canvas the new object gets the path "Canvas/Looks".
    FindById(scene["objects"], "canvas")["children"].push_back(looks);
    // The templates are changed by id, in place. The locking flag goes on the first component, so
    // the item's own component has to stay first in the scene file.
    for (Json& t : scene["templates"]) {
        if (t["id"] == "tshirt_purple") t["components"][0]["locking"] = true;
        if (t["id"] == "tshirt_red")
            t["components"].push_back(Json::object({{"type", "ColourVariants"},
                                                    {"mainColours", Json::array({"#e74c3c"})},
                                                    {"swatches", Json::array({"#4fc3f7", "#81c784", "#b39ddb"})}}));
    }
    return scene;
}

class LooksControllerTest : public ::testing::Test {
protected:
    // The game is on the heap so that a test can end one run and begin another: Start replaces it,
    // and reset is a quit.
    std::unique_ptr<TestSupport::Game> game = std::make_unique<TestSupport::Game>();
    TestSupport::LogCapture log;
    HeadlessClipboard clipboard;
    std::string dataDir = TestSupport::MakeTempDir();
    LooksController* looks = nullptr;
    GameDressUp* dressUp = nullptr;

    ~LooksControllerTest() override
    {
        // The game goes first because quitting can still write a look that is waiting to be saved,
        // and the folder must be there for that.
        game.reset();
        std::filesystem::remove_all(dataDir);
    }
    // A fresh start of the game on the same data folder.
    void Start()
    {
        // The new game is built before the old one is destroyed, but the old one is gone by the
        // end of this line. Whatever it writes on quitting is therefore on the disk before Load
        // below reads the folder.
        game = std::make_unique<TestSupport::Game>();
        // Has to be set before Load, because the looks are read from this folder when the scene
        // starts.
        game->app().persistentDataPath = dataDir;
        game->world().clipboard = &clipboard;
        game->Load(LooksScene().dump());
        looks = game->world().FindObjectOfType<LooksController>();
        dressUp = game->world().FindObjectOfType<GameDressUp>();
        ASSERT_NE(looks, nullptr);
    }
    EquippableItem* Item(const std::string& id) { return looks->GetWardrobe().Template(id); }
    // Goes through the same call as a tap on an item, so the controller sees the change and
    // records it as a step.
    void Toggle(const std::string& id) { dressUp->ToggleItemEquippedState(Item(id)); }
    // Returns the ids without their colours; tests that care about a colour ask ColourOf. It also
    // checks the doll itself, so each use compares the table with what is shown.
    std::set<std::string> Worn()
    {
        std::set<std::string> ids;
        for (const LookItem& item : looks->GetWardrobe().Worn().items) ids.insert(item.id);
        // The slot table and the copies on the doll agree.
        for (const std::string& id : ids) EXPECT_NE(dressUp->DisplayedItemOf(Item(id)), nullptr) << id;
        return ids;
    }
    SceneObject& Object(const std::string& path) { return game->Object(path); }
};

// What the test scene's doll wears at the start and after a reset. It is ordered by id as a set,
// so the order of dressing doesn't matter in comparisons.
const std::set<std::string> kDefaults = {"skin_light", "hair_bob", "tshirt_red", "pants_jeans", "shoes_white"};

TEST_F(LooksControllerTest, UndoAndRedoAcrossAMultiSlotConflictAndAReset)
{
    Start();
    // A colour change is a step of its own, and undo takes the colour back.
    dressUp->OnItemGroupBtnPressed(dressUp->ItemGroupButtons()[4].Get());
    // Group 4 holds the tops. A frame passes after it opens so that the swatches of the red
    // t-shirt are there before a colour is chosen.
    game->Frames(1);
    looks->BtnColour(1);
    EXPECT_EQ(looks->History().UndoDepth(), 1u);
    looks->BtnUndo();
    EXPECT_EQ(looks->GetWardrobe().Worn().ColourOf("tshirt_red"), 0);
    // Redo and undo once more leave the colour step waiting in the redo line, for the next change
    // to drop.
    looks->BtnRedo();
    looks->BtnUndo();
    EXPECT_EQ(looks->History().RedoDepth(), 1u);
    // googletest evaluates the streamed part only when the check fails, so the index is not used
    // on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    ASSERT_EQ(Worn(), kDefaults);
    Toggle("skirt_pink");
    EXPECT_EQ(looks->History().RedoDepth(), 0u) << "a change drops the colour step redo had";
    Toggle("shirt_blue");
    Toggle("dress_green"); // takes the skirt and the shirt off in one go
    // The red t-shirt and the jeans stay on under the dress; it shares slots with the skirt and
    // the shirt only.
    std::set<std::string> dressed = {"skin_light", "hair_bob", "tshirt_red", "pants_jeans", "shoes_white", "dress_green"};
    ASSERT_EQ(Worn(), dressed);
    // Skirt, shirt and dress make three steps. Taking off two items is part of the dress step and
    // adds none.
    EXPECT_EQ(looks->History().UndoDepth(), 3u);

    looks->BtnUndo();
    std::set<std::string> beforeDress = kDefaults;
    beforeDress.insert({"skirt_pink", "shirt_blue"});
    EXPECT_EQ(Worn(), beforeDress) << "both items the dress took off come back as one step";
    looks->BtnRedo();
    EXPECT_EQ(Worn(), dressed);

    dressUp->OnBtnResetPressed();
    EXPECT_EQ(Worn(), kDefaults);
    EXPECT_EQ(looks->History().UndoDepth(), 4u) << "the reset is one step";
    looks->BtnUndo();
    EXPECT_EQ(Worn(), dressed) << "undo brings the outfit back after a reset";
    // Undoing the reset left three steps, and these three undos take back the dress, the shirt and
    // the skirt.
    looks->BtnUndo();
    looks->BtnUndo();
    looks->BtnUndo();
    EXPECT_EQ(Worn(), kDefaults);
    looks->BtnUndo();
    EXPECT_EQ(Worn(), kDefaults) << "nothing before the start";
    game->Frames(2);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LooksControllerTest, TheLookWornAtQuitIsWornAtTheNextStart)
{
    Start();
    Toggle("dress_green");
    Toggle("hat_sun");
    // The tops group shows the red t-shirt's swatches; the third one is chosen.
    dressUp->OnItemGroupBtnPressed(dressUp->ItemGroupButtons()[4].Get());
    game->Frames(1);
    // With several items worn, the row belongs to the one from the open group that has swatches.
    ASSERT_EQ(looks->SwatchItem(), Item("tshirt_red"));
    EXPECT_TRUE(Object("Canvas/Looks/Swatches").IsActiveSelf());
    EXPECT_FALSE(Object("Canvas/Looks/Swatches/Swatch3").IsActiveSelf() &&
                 Object("Canvas/Looks/Swatches/Swatch3").GetComponent<Image>()->color == Colour::White())
        << "each shown swatch has its colour";
    looks->BtnColour(3);
    EXPECT_EQ(looks->GetWardrobe().Worn().ColourOf("tshirt_red"), 3);
    std::set<std::string> worn = Worn();
    game->Frames(1);
    // Ends this run and begins another on the same folder, so what is worn next comes from the
    // file.
    Start();
    EXPECT_EQ(Worn(), worn);
    EXPECT_EQ(looks->GetWardrobe().Worn().ColourOf("tshirt_red"), 3) << "the colour belongs to the look";
    EXPECT_EQ(looks->History().UndoDepth(), 0u) << "the history does not outlive the run";
    looks->BtnUndo();
    EXPECT_EQ(Worn(), worn);

    // A catalogue that lost an item: it is left out with a warning, the rest goes on.
    std::string path = dataDir + "/looks.json";
    std::string text = TestSupport::ReadFile(path);
    // The 9 is the length of "hat_sun" with its quotes. The game is still running during this
    // edit, but it has nothing left to save, so its end inside Start doesn't write over the
    // change.
    text.replace(text.find("\"hat_sun\""), 9, "\"hat_gone\"");
    TestSupport::WriteFile(path, text);
    log.Clear();
    Start();
    worn.erase("hat_sun");
    EXPECT_EQ(Worn(), worn);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("hat_gone"), std::string::npos) << log.Warnings()[0];

    // A damaged file: one warning, kept aside, the defaults, and saving works again.
    TestSupport::WriteFile(path, "{\"format\": \"dressup-looks\", \"vers");
    log.Clear();
    Start();
    EXPECT_EQ(Worn(), kDefaults);
    // The one warning is for the cut-off file. The look worn before is gone from the file, so the
    // doll starts from the defaults.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
    // This change must reach a new looks.json, which the start after it reads; a run that had
    // switched saving off would lose the hat.
    Toggle("hat_sun");
    Start();
    EXPECT_TRUE(Worn().count("hat_sun"));
    EXPECT_TRUE(log.Errors().empty());
}

// A full data disk: the player is told the look is not saved, and it is written once there is
// room, at the next change, now and then while nothing changes, or at quit.
TEST_F(LooksControllerTest, ASaveTheDiskRefusesIsReportedAndWrittenOnceThereIsRoom)
{
    // The three moments at which a look that could not be written gets another chance.
    enum class Then { NextChange, Waiting, Quit };
    for (Then then : {Then::NextChange, Then::Waiting, Then::Quit}) {
        SCOPED_TRACE(int(then));
        TestSupport::FullableDisk disk;
        dataDir = disk.Path();
        Start();
        const std::string path = dataDir + "/looks.json";
        // The disk is filled after the start, and nothing was changed until then, so no looks file
        // exists yet. That is why the checks below can ask for the file to be absent.
        disk.Fill();
        log.Clear();
        Toggle("hat_sun");
        EXPECT_EQ(looks->Message(), "Your changes could not be saved: the storage is full or cannot be written.");
        EXPECT_TRUE(looks->SavePending());
        // The player gets a message for each action, but the log gets one error until a write
        // works again. Its text carries the system's own words for a full disk.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(std::strerror(ENOSPC)), std::string::npos) << log.Errors()[0];
        // Slots count from 0 in the code and from 1 in what the player reads, so slot 2 is "slot
        // 3".
        looks->BtnSaveLook(2);
        EXPECT_EQ(looks->Message(), "The look could not be saved in slot 3: the storage is full or cannot be written.");
        EXPECT_EQ(log.Errors().size(), 1u) << "one error for as long as the disk stays full";
        EXPECT_FALSE(std::filesystem::exists(path));
        game->Frames(90);
        EXPECT_FALSE(std::filesystem::exists(path)) << "still no room";
        disk.MakeRoom();
        // The second toggle takes the hat off again. The file should then hold a look without it,
        // while waiting and quitting store the look with the hat still on.
        if (then == Then::NextChange) Toggle("hat_sun");
        // The test game runs at 60 frames a second, and the extra frame carries it past the moment
        // of the retry.
        if (then == Then::Waiting) game->Frames(int(LooksController::RetrySeconds * 60) + 1);
        if (then == Then::Quit) game.reset();
        LookFile file(path);
        LooksData stored = file.Read();
        ASSERT_EQ(stored.saved.size(), 3u);
        // The slot was filled while the disk refused writes, so it reached the file with the later
        // write and not by a save of its own.
        EXPECT_TRUE(stored.saved[2].has_value()) << "the look of slot 3 is on the disk";
        EXPECT_EQ(stored.current.has_value() && stored.current->Contains("hat_sun"), then != Then::NextChange);
        // After a quit there is no game, and looks would point to a destroyed controller.
        if (game) {
            EXPECT_FALSE(looks->SavePending());
        }
        // The game has to end before the disk, which goes at the end of this round.
        game.reset();
    }
}

TEST_F(LooksControllerTest, SavedLooksAskBeforeOverwriteAndDeleteAndShowThumbnails)
{
    Start();
    looks->BtnToggleLooksPanel();
    looks->BtnSaveLook(0); // an empty slot: no question
    EXPECT_FALSE(Object("Canvas/Looks/Confirm").IsActiveSelf());
    ASSERT_TRUE(looks->Stored().saved[0]);
    Toggle("dress_green");
    // The slot is taken now, so this asks and stores nothing until BtnConfirm answers. A false
    // closes the question without a change.
    looks->BtnSaveLook(0);
    EXPECT_TRUE(Object("Canvas/Looks/Confirm").IsActiveSelf());
    EXPECT_EQ(Object("Canvas/Looks/Confirm/Text").GetComponent<Text>()->text, "Replace the look in slot 1?");
    looks->BtnConfirm(false);
    EXPECT_FALSE(looks->Stored().saved[0]->Contains("dress_green")) << "declined: the old look stays";
    looks->BtnSaveLook(0);
    looks->BtnConfirm(true);
    EXPECT_TRUE(looks->Stored().saved[0]->Contains("dress_green"));

    // The thumbnail draws the saved look's art small, back to front.
    SceneObject& thumb = Object("Canvas/Looks/Panel/LookSlot0/Thumbnail");
    std::vector<std::string> drawn;
    // Children that are switched off are pieces the thumbnail doesn't use at the moment, so only
    // active ones count as drawn.
    for (size_t i = 0; i < thumb.ChildCount(); ++i)
        if (thumb.GetChild(i)->IsActiveSelf()) drawn.push_back(thumb.GetChild(i)->GetComponent<Image>()->sprite->name);
    // The five default items and the green dress. The skin comes first because it lies at the
    // back.
    EXPECT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn.front(), "skin_light");
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "dress_green"), drawn.end());
    EXPECT_FALSE(Object("Canvas/Looks/Panel/LookSlot0/Empty").IsActiveSelf());
    EXPECT_TRUE(Object("Canvas/Looks/Panel/LookSlot1/Empty").IsActiveSelf());
    auto* piece = thumb.GetChild(0)->GetComponent<RectTransform>();
    Rect box = thumb.GetComponent<RectTransform>()->GetRect();
    // The small allowance is for rounding in the scaled size.
    EXPECT_LE(piece->sizeDelta.y, box.height + 0.01f) << "the doll fits the thumbnail";

    // Wear it after a change: one undo step; delete asks first.
    dressUp->OnBtnResetPressed();
    // Taken after the reset, which is a step too, so that the difference below is the wearing
    // alone.
    size_t depth = looks->History().UndoDepth();
    looks->BtnWearLook(0);
    EXPECT_TRUE(Worn().count("dress_green"));
    EXPECT_EQ(looks->History().UndoDepth(), depth + 1);
    looks->BtnDeleteLook(0);
    EXPECT_TRUE(Object("Canvas/Looks/Confirm").IsActiveSelf());
    looks->BtnConfirm(true);
    EXPECT_FALSE(looks->Stored().saved[0]);
    // Wearing an empty slot explains itself with a message instead of undressing the doll.
    looks->BtnWearLook(0);
    EXPECT_NE(looks->Message().find("Slot 1 is empty"), std::string::npos);

    // Saved looks survive a restart.
    looks->BtnSaveLook(2);
    Start();
    EXPECT_TRUE(looks->Stored().saved[2]);
    EXPECT_FALSE(looks->Stored().saved[0]);
}

TEST_F(LooksControllerTest, OverTheOpenPanelTheMessageMovesClearOfTheSlotsAndComesBackAfter)
{
    Start();
    auto* box = Object("Canvas/Looks/Message").GetComponent<RectTransform>();
    // The place the scene gives the box. The controller has to remember it, since the box is moved
    // while the panel is open.
    float own = box->anchoredPosition.y;
    looks->BtnToggleLooksPanel();
    looks->BtnSaveLook(0);
    // This is messageYOverPanel from LooksScene.
    EXPECT_EQ(box->anchoredPosition.y, 300);
    looks->BtnToggleLooksPanel();
    looks->BtnWearLook(1); // empty: a message with the panel closed
    EXPECT_EQ(box->anchoredPosition.y, own);
}

TEST_F(LooksControllerTest, ShareAndPasteGiveTheSameLookAndBadCodesChangeNothing)
{
    Start();
    Toggle("dress_green");
    Toggle("shoes_red");
    looks->GetWardrobe().SetColour(Item("tshirt_red"), 3);
    dressUp->ToggleItemEquippedState(Item("hat_sun"));
    Look shared = looks->GetWardrobe().Worn();
    ASSERT_EQ(shared.ColourOf("tshirt_red"), 3);
    looks->BtnShare();
    // The clipboard, ShareCodeText and the message must agree, so the player can also copy the
    // code by hand from what is shown.
    ASSERT_TRUE(clipboard.GetText());
    EXPECT_EQ(*clipboard.GetText(), looks->ShareCodeText());
    EXPECT_NE(looks->Message().find(looks->ShareCodeText()), std::string::npos);

    dressUp->OnBtnResetPressed();
    looks->BtnPaste();
    EXPECT_EQ(looks->GetWardrobe().Worn(), shared);
    // The table alone could be right while the doll is not. So the colour is also checked on the
    // copy that is worn, and then in its picture, whose name carries the main colour e74c3c that
    // LooksScene gave the t-shirt.
    auto* variants = dressUp->DisplayedItemOf(Item("tshirt_red"))->GetComponent<ColourVariants>();
    EXPECT_EQ(variants->Current(), 3);
    auto* renderer = dressUp->DisplayedItemOf(Item("tshirt_red"))->GetComponent<SpriteRenderer>();
    EXPECT_NE(renderer->sprite->texture.find("#recolour=e74c3c:"), std::string::npos) << renderer->sprite->texture;

    size_t depth = looks->History().UndoDepth();
    // A code of another version, text that is no code, and an empty clipboard. None of them may
    // change the outfit or add an undo step, and the empty one has a message of its own.
    for (const std::string& bad : {std::string("1234"), std::string("hello!"), std::string()}) {
        clipboard.SetText(bad);
        looks->BtnPaste();
        EXPECT_EQ(looks->GetWardrobe().Worn(), shared) << bad;
        EXPECT_EQ(looks->History().UndoDepth(), depth) << bad;
        EXPECT_NE(looks->Message().find(bad.empty() ? "no code on the clipboard" : "Nothing was changed"), std::string::npos)
            << looks->Message();
    }
}

TEST_F(LooksControllerTest, ABadCodeIsExplainedInThePlayersLanguage)
{
    SimLocalization texts;
    ASSERT_EQ(texts.LoadFolder(DRESSUP_CONTENT_DIR "/localization"), "");
    ASSERT_TRUE(texts.SetCurrentLanguage("de"));
    Start();
    // Start builds a new game, so the texts are hooked up after it; set earlier, they would be
    // lost with the old one.
    game->app().localization = &texts;
    Look before = looks->GetWardrobe().Worn();
    // The first sentence is filled in with what was found: the character, the two versions, the
    // length. The second sentence is translated as well.
    const std::pair<std::string, std::string> cases[] = {
        {"12!4", "Der Code enthält ein Zeichen, das Codes nie verwenden: '!'. Nichts wurde geändert."},
        {"3ABCDEF", "Dieser Code hat Version 3; dieses Spiel liest Codes der Version 2. Nichts wurde geändert."},
        {"2A", "Der Code ist zu kurz: Er hat 2 Zeichen. Nichts wurde geändert."},
    };
    for (const auto& [code, message] : cases) {
        EXPECT_FALSE(looks->PasteCode(code));
        EXPECT_EQ(looks->Message(), message);
        EXPECT_EQ(looks->GetWardrobe().Worn(), before);
    }
    // The texts are local to this test while the game belongs to the fixture, so without this line
    // the game would be destroyed after them.
    game.reset(); // before the texts it shows
}

TEST_F(LooksControllerTest, LockedItemsInACodeAreLeftOutAndTheMessageSaysSo)
{
    Start();
    const Catalogue& c = looks->GetWardrobe().Read(game->world().settings);
    Look look = looks->GetWardrobe().Worn();
    // The red t-shirt comes out so that the locked purple one is the only t-shirt in the code. If
    // that is then left out, the doll must go without one rather than keep the red one it wears.
    look.items.erase(std::remove_if(look.items.begin(), look.items.end(), [](const LookItem& i) { return i.id == "tshirt_red"; }),
                     look.items.end());
    look.Add({"tshirt_purple", 0});
    look.Add({"hat_sun", 0});
    // Encoding doesn't mind the lock; it is looked at when the code is pasted.
    std::string code = ShareCode::Encode(c, look);
    ASSERT_TRUE(looks->PasteCode(code));
    EXPECT_TRUE(Worn().count("hat_sun"));
    EXPECT_FALSE(Worn().count("tshirt_purple"));
    EXPECT_FALSE(Worn().count("tshirt_red")) << "the rest of the look goes on as it was shared";
    EXPECT_NE(looks->Message().find("Left out 1 item that is still locked"), std::string::npos) << looks->Message();

    // Unlocked at its place (group 4, item 3), it goes on.
    game->settings().SetInt("LockIcon3Group4number_doll0", 1);
    // The same code gives a fuller look now, because pasting reads the locks from the settings
    // again.
    ASSERT_TRUE(looks->PasteCode(code));
    EXPECT_TRUE(Worn().count("tshirt_purple"));
    EXPECT_EQ(looks->Message(), "Look put on from the code.");
}

} // namespace
