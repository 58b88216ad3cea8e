// The localization stand-in: term files, the language from the locale, the fallback to English,
// and a language change reaching every text at once; the shipped terms.
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "platform/app/LocalizedText.h"
#include "platform/sim/SimLocalization.h"
#include "platform/sim/TermFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/ButtonLanguage.h"

using namespace Platform;

namespace {

// One input holds several format rules at once: a byte order mark, a "#" line, an empty line,
// spaces around a text, a CR LF ending and a term with a dot in it. Two terms must come out, with
// their texts trimmed.
TEST(TermFileTest, ReadsTermsWithEscapesAndSkipsCommentsAndBlankLines)
{
    // The C++ literal is escaped once more than the file: "\\n" is a backslash and an n for Parse
    // to turn into a line break, and "\\\\" is two backslashes that become one. The "#" right
    // after \xBF also ends that hex escape; a letter from a to f there would be read as part of
    // it.
    TermFile file = TermFile::Parse("\xEF\xBB\xBF# Spanish\n\nScreenSuccessed =  ¡Hecho!  \r\nTwo.Lines=a\\nb \\\\ c\n", "es.txt");
    ASSERT_EQ(file.error, "");
    // The comparator is spelled out because two std::map values compare with == only if they have
    // the same type, std::less<> included.
    EXPECT_EQ(file.terms, (std::map<std::string, std::string, std::less<>>{{"ScreenSuccessed", "¡Hecho!"}, {"Two.Lines", "a\nb \\ c"}}));
}

// An error is the name handed to Parse, a line number counted from 1, and the reason. The cases
// whose first line is good, such as "A = one", show that terms read before the bad line are
// dropped too, so a caller gets a whole file or nothing.
TEST(TermFileTest, ADamagedFileNamesItsLineAndKeepsNothing)
{
    // A term given twice is reported at its second line. The UTF-8 rows cover a lead byte without
    // its continuation (C3 28), an overlong form and a surrogate; the bell is valid UTF-8 but a
    // control character, and is refused with the same message.
    const std::pair<std::string, std::string> cases[] = {
        {"A = one\nno equals sign", "es.txt:2: expected \"Term = text\""},
        {" = text", "es.txt:1: the term before \"=\" is missing"},
        {"Bad Term = x", "es.txt:1: a term is letters, digits, '_' and '.', not \"Bad Term\""},
        {"A = x\nA = y", "es.txt:2: the term A is given twice"},
        {"A =", "es.txt:1: the text of A is empty"},
        {"A = tab\\t", "es.txt:1: the text of A has \"\\t\"; only \\n and \\\\ are known"},
        {"A = ends\\", "es.txt:1: the text of A has \"\\\"; only \\n and \\\\ are known"},
        {"A = \xC3\x28", "es.txt:1: the text of A is not clean UTF-8"},
        {"A = \xC0\xAF", "es.txt:1: the text of A is not clean UTF-8"},       // an overlong '/'
        {"A = \xED\xA0\x80", "es.txt:1: the text of A is not clean UTF-8"},   // a surrogate
        {"A = bell\x07", "es.txt:1: the text of A is not clean UTF-8"},
    };
    for (const auto& [text, error] : cases) {
        TermFile file = TermFile::Parse(text, "es.txt");
        EXPECT_EQ(file.error, error) << text;
        EXPECT_TRUE(file.terms.empty()) << text;
    }
}

// SystemLanguage reads the environment of the process, so the test has to change the real
// variables and put them back before it ends.
TEST(LocalizationTest, TheLanguageComesFromTheLocaleVariablesInTheirOrder)
{
    // Null means the variable is unset and "" means it is set but empty. The two are kept apart
    // here because setenv and unsetenv are different calls, though both must lead on to the next
    // variable.
    struct Case {
        const char *all, *messages, *lang;
        const char* language;
    };
    // The first variable that is not empty decides alone: "C" in LC_ALL gives "en" even with es_ES
    // in LANG. Region, encoding and modifier are cut off, so "de_DE@euro" gives "de"; "PT" is
    // lowered, and "x1_Y" is no language code and falls back to "en".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "es_ES.UTF-8", "es"},
        {nullptr, "fr_CA.UTF-8", "es_ES.UTF-8", "fr"},
        {"de_DE@euro", "fr_CA.UTF-8", "es_ES.UTF-8", "de"},
        {"", "", "pt_BR", "pt"},
        {"C", nullptr, "es_ES.UTF-8", "en"},
        {"POSIX", nullptr, nullptr, "en"},
        {"C.UTF-8", nullptr, nullptr, "en"},
        {"PT", nullptr, nullptr, "pt"},
        {"x1_Y", nullptr, nullptr, "en"},
    };
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    bool had[3];
    // The values are copied into strings because a later setenv may invalidate the pointer getenv
    // returned. The had flags tell an unset variable from an empty one, which the copy alone
    // can't.
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    for (const Case& c : cases) {
        const char* values[] = {c.all, c.messages, c.lang};
        for (int i = 0; i < 3; ++i)
            if (values[i])
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
        // This stays an EXPECT: a failing ASSERT would return from the test and skip the loop
        // below, leaving the changed locale to the tests that run after it.
        EXPECT_EQ(SimLocalization::SystemLanguage(), c.language)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
    }
    for (int i = 0; i < 3; ++i)
        if (had[i])
            setenv(names[i], saved[i].c_str(), 1);
        else
            unsetenv(names[i]);
}

TEST(LocalizationTest, LanguageCodesPackIntoStoredIntegersAndBack)
{
    // A code of two to four letters must survive the trip through an int. Even "zzzz", one letter
    // to a byte, is 0x7A7A7A7A and still fits a positive 32-bit int.
    for (const char* code : {"en", "es", "pt", "fil", "zzzz"}) EXPECT_EQ(UnpackLanguageCode(PackLanguageCode(code)), code);
    // The first letter is the high part: 101 * 256 + 115 = 25971.
    EXPECT_EQ(PackLanguageCode("es"), 'e' * 256 + 's');
    // A code that can't be packed gives 0, and 0 unpacks to the empty string, so 0 can stand for
    // "no language" in the settings. Capitals, digits and a fifth letter are refused on the way
    // in, and numbers that don't spell lower-case letters on the way out.
    for (const char* bad : {"", "ES", "e1", "abcde"}) EXPECT_EQ(PackLanguageCode(bad), 0) << bad;
    for (int bad : {0, -5, 'E' * 256 + 's', 1}) EXPECT_EQ(UnpackLanguageCode(bad), "") << bad;
}

TEST(LocalizationTest, AMissingTermFallsBackToEnglishAndWarnsOnce)
{
    SimLocalization texts;
    texts.AddLanguage("en", {{"Hello", "Hello"}, {"Bye", "Bye"}});
    texts.AddLanguage("es", {{"Hello", "Hola"}});
    ASSERT_TRUE(texts.SetCurrentLanguage("es"));
    EXPECT_FALSE(texts.SetCurrentLanguage("xx"));
    EXPECT_EQ(texts.CurrentLanguage(), "es");
    // The capture starts after the refused "xx", so the list compared below holds just what the
    // lookups log.
    TestSupport::LogCapture log;
    EXPECT_EQ(texts.GetTranslation("Hello"), "Hola");
    EXPECT_EQ(texts.GetTranslation("Bye"), "Bye");
    EXPECT_EQ(texts.GetTranslation("Bye"), "Bye");
    EXPECT_EQ(texts.GetTranslation("Nowhere"), "Nowhere");
    EXPECT_EQ(texts.GetTranslation("Nowhere"), "Nowhere");
    // Four lookups miss the Spanish terms but two warnings come out, one per term. A term that no
    // language has is shown as its own name.
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"no \"es\" text for the term \"Bye\"; showing the English one",
                                                        "no text for the term \"Nowhere\" in any language"}));
}

TEST(LocalizationTest, AFolderWithoutEnglishOrWithADamagedFileLoadsNothing)
{
    std::string dir = TestSupport::MakeTempDir();
    TestSupport::WriteFile(dir + "/es.txt", "A = Hola\n");
    SimLocalization texts;
    EXPECT_EQ(texts.LoadFolder(dir), dir + ": the English terms (en.txt) are missing");
    TestSupport::WriteFile(dir + "/en.txt", "A = Hello\n");
    TestSupport::WriteFile(dir + "/fr.txt", "A = Bonjour\nB\n");
    // en.txt and es.txt are good here, yet one bad line in fr.txt must keep them out as well,
    // which the empty language list confirms.
    EXPECT_EQ(texts.LoadFolder(dir), dir + "/fr.txt:2: expected \"Term = text\"");
    EXPECT_TRUE(texts.Languages().empty()) << "no half-read language";

    // A folder or a file that cannot be read in a term file's place is as damaged: one
    // message, and no language shown half in English.
    std::filesystem::remove(dir + "/fr.txt");
    std::filesystem::create_directories(dir + "/fr.txt/inside");
    TestSupport::LogCapture log;
    EXPECT_EQ(texts.LoadFolder(dir), "the term file " + dir + "/fr.txt is a folder");
    // The folder has a folder inside it, so it takes remove_all; plain remove fails on a folder
    // that is not empty.
    std::filesystem::remove_all(dir + "/fr.txt");
    TestSupport::WriteFile(dir + "/fr.txt", "A = Bonjour\n");
    std::filesystem::permissions(dir + "/fr.txt", std::filesystem::perms::none);
    // The folder and the other two files are opened to everybody so that the rights of fr.txt are
    // the one thing that can stop the child's read.
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    for (const char* file : {"/en.txt", "/es.txt"}) std::filesystem::permissions(dir + file, std::filesystem::perms::all);
    // Mode bits don't hold back root, hence the child without rights. It answers with a string,
    // empty for success, and the check on that string is made out here by the test itself.
    std::string report = TestSupport::InChildWithoutRights([&]() -> std::string {
        SimLocalization other;
        std::string problem = other.LoadFolder(dir);
        return problem == "the term file " + dir + "/fr.txt cannot be read (Permission denied)" ? "" : "got: " + problem;
    });
    EXPECT_EQ(report, "");
    EXPECT_TRUE(texts.Languages().empty());
    EXPECT_TRUE(log.All().empty()) << "the message is the one answer, not a warning per term";
    std::filesystem::permissions(dir + "/fr.txt", std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
}

// Every shipped language says everything English says, and nothing English does not.
TEST(LocalizationTest, EveryShippedLanguageHasEveryEnglishTerm)
{
    SimLocalization texts;
    ASSERT_EQ(texts.LoadFolder(DRESSUP_CONTENT_DIR "/localization"), "");
    std::vector<std::string> languages = texts.Languages();
    EXPECT_GE(languages.size(), 5u);
    for (const char* wanted : {"en", "es", "fr", "de", "pt"})
        EXPECT_NE(std::find(languages.begin(), languages.end(), wanted), languages.end()) << wanted;
    // The files are parsed again here instead of asking the loaded texts, because GetTranslation
    // falls back to English and would hide a missing term.
    TermFile english = TermFile::Parse(TestSupport::ReadFile(DRESSUP_CONTENT_DIR "/localization/en.txt"), "en.txt");
    for (const std::string& code : languages) {
        TermFile file = TermFile::Parse(TestSupport::ReadFile(DRESSUP_CONTENT_DIR "/localization/" + code + ".txt"), code);
        std::vector<std::string> missing, extra;
        // The terms are compared in both directions and gathered first, so one run lists
        // everything a language lacks or has too much of.
        for (const auto& [term, text] : english.terms)
            if (!file.terms.count(term)) missing.push_back(term);
        for (const auto& [term, text] : file.terms)
            if (!english.terms.count(term)) extra.push_back(term);
        EXPECT_TRUE(missing.empty()) << code << " lacks " << testing::PrintToString(missing);
        EXPECT_TRUE(extra.empty()) << code << " has terms English lacks: " << testing::PrintToString(extra);
    }
}

// A scene's texts and language buttons with the shipped terms.
class LanguageChoiceTest : public ::testing::Test {
protected:
    // The texts are hooked up before the scene loads, so its components find them from the start.
    // The label of BtnEs has no LocalizedText; its words come from ButtonLanguage. The checks are
    // EXPECT because googletest's ASSERT macros can't be used in a constructor.
    LanguageChoiceTest()
    {
        EXPECT_EQ(texts.LoadFolder(DRESSUP_CONTENT_DIR "/localization"), "");
        game.app().localization = &texts;
        game.Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
          {"name": "Question", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "LocalizedText", "term": "TakeItOff"}]},
          {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "LocalizedText", "term": "TabLooks"}]},
          {"name": "BtnEs", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}, {"type": "ButtonLanguage", "language": "es"}],
           "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
          {"name": "BtnXx", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}, {"type": "ButtonLanguage", "language": "xx"}]}]}]})");
    }
    std::string TextOf(const std::string& path) { return game.Object(path).GetComponent<Text>()->text; }

    // Members are destroyed in reverse order, so this must stay declared above the game.
    SimLocalization texts; // outlives the game's components
    TestSupport::Game game;
};

TEST_F(LanguageChoiceTest, ChoosingALanguageRetranslatesEveryTextAtOnceAndIsStored)
{
    EXPECT_EQ(TextOf("Canvas/Question"), "Take it off?");
    EXPECT_EQ(TextOf("Canvas/BtnEs/Label"), "Español") << "a language is named in its own words";
    game.Object("Canvas/BtnEs").GetComponent<Button>()->Press();
    EXPECT_EQ(texts.CurrentLanguage(), "es");
    EXPECT_EQ(TextOf("Canvas/Question"), "¿Quitárselo?") << "at once, without a frame";
    // The default of 0 is also what a bad code packs to, so a key that was not stored can't pass
    // as "es".
    EXPECT_EQ(game.settings().GetInt(Tovi::ButtonLanguage::LanguageKey, 0), PackLanguageCode("es"));
    game.Object("Canvas/Hidden").SetActive(true);
    EXPECT_EQ(TextOf("Canvas/Hidden"), "Estilos") << "a text that was hidden shows the new language too";

    TestSupport::LogCapture log;
    game.Object("Canvas/BtnXx").GetComponent<Button>()->Press();
    EXPECT_EQ(texts.CurrentLanguage(), "es");
    EXPECT_EQ(game.settings().GetInt(Tovi::ButtonLanguage::LanguageKey, 0), PackLanguageCode("es")) << "nothing stored";
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"there are no texts in the language \"xx\""}));
}

} // namespace

namespace {

// What a player reads comes from the term files: a text in the shipped scene either shows a
// term or is empty for the code to fill from terms (numbers read the same everywhere). A term
// it names is in English.
TEST(LocalizationTest, EveryTextOfTheShippedSceneShowsATermThatEnglishHas)
{
    nlohmann::json scene = nlohmann::json::parse(TestSupport::ReadFile(DressUpApp::ShippedScene()));
    TermFile english = TermFile::Parse(TestSupport::ReadFile(DRESSUP_CONTENT_DIR "/localization/en.txt"), "en.txt");
    int texts = 0;
    // A lambda can't name itself, so it is handed itself as self. The written return type is
    // needed because the body calls the lambda before a type could be deduced.
    auto walk = [&](auto& self, const nlohmann::json& object, const std::string& path) -> void {
        std::string here = path + "/" + object.value("name", std::string("?"));
        const nlohmann::json* text = nullptr;
        const nlohmann::json* localized = nullptr;
        // An object may have no components or children, and reading a missing key of a const json
        // is undefined. This empty array stands in, and being a const lvalue like the other branch
        // it lets the loop run without a copy.
        static const nlohmann::json none = nlohmann::json::array();
        for (const auto& c : object.contains("components") ? object["components"] : none) {
            if (c["type"] == "Text") text = &c;
            if (c["type"] == "LocalizedText") localized = &c;
        }
        if (text) {
            ++texts;
            std::string words = text->value("text", std::string());
            // "12" passes as a number; "12 h" doesn't, because the h would need a translation.
            bool digits = !words.empty() && words.find_first_not_of("0123456789") == std::string::npos;
            EXPECT_TRUE(words.empty() || digits) << here << " has words of its own: " << words;
        }
        if (localized) {
            EXPECT_TRUE(text) << here << " translates no text";
            EXPECT_TRUE(english.terms.count((*localized)["term"].get<std::string>())) << here << ": " << (*localized)["term"];
        }
        for (const auto& child : object.contains("children") ? object["children"] : none) self(self, child, here);
    };
    for (const char* list : {"objects", "templates"})
        for (const auto& object : scene[list]) walk(walk, object, "");
    // Guards against a walk that finds nothing, for instance after a key is renamed, and so passes
    // with no text checked.
    EXPECT_GT(texts, 10);
}

} // namespace
