/*
 * Keeps each language's terms in memory and answers lookups from the current language, then
 * English, then the term itself. Terms enter through LoadFolder or AddLanguage, and lookups reach
 * them through TermsOf. The current code starts as "en" and changes only in SetCurrentLanguage,
 * which refuses a code with no terms, so languages must be loaded before one is picked.
 * SystemLanguage only suggests a code; nothing here applies it.
 */
#include "platform/sim/SimLocalization.h"

#include <cstdlib>
#include <filesystem>

#include "platform/runtime/DurableFile.h"
#include "platform/runtime/Log.h"
#include "platform/sim/TermFile.h"

namespace Platform {

namespace fs = std::filesystem;

// Files are gathered in a local map and reach languages_ only after the last check, so an error
// return leaves the languages already held untouched. An empty string means success.
std::string SimLocalization::LoadFolder(const std::string& folder)
{
    std::map<std::string, Terms, std::less<>> loaded;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return "cannot read the localization folder " + folder + ": " + ec.message();
    for (const fs::directory_entry& entry : it) {
        const fs::path& path = entry.path();
        if (path.extension() != ".txt") continue;
        std::string code = path.stem().string();
        if (PackLanguageCode(code) == 0) return path.string() + ": a term file is named after its language code, like es.txt";
        // A folder or an unreadable file in a term file's place is as damaged as a bad line:
        // the game does not start with a language it cannot show.
        FileRead read = ReadFileIfThere(path.string());
        if (read.state != FileRead::State::Read) return "the term file " + path.string() + " " + (read.problem.empty() ? "is gone" : read.problem);
        TermFile file = TermFile::Parse(read.text, path.string());
        if (!file.error.empty()) return file.error;
        loaded[code] = std::move(file.terms);
    }
    if (!loaded.count("en")) return folder + ": the English terms (en.txt) are missing";
    for (auto& [code, terms] : loaded) languages_[code] = std::move(terms);
    return "";
}

void SimLocalization::AddLanguage(const std::string& code, Terms terms) { languages_[code] = std::move(terms); }

std::string SimLocalization::LanguageOfLocale(std::string_view locale)
{
    // "pt_BR.UTF-8@euro": the language is what comes before the territory, set and modifier.
    locale = locale.substr(0, locale.find_first_of("_.@"));
    std::string code;
    for (char c : locale) code += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // "C.UTF-8" has been cut to "C" and lowered to "c" by now, and so gives "en".
    if (code.empty() || code == "c" || code == "posix" || PackLanguageCode(code) == 0) return "en";
    return code;
}

std::string SimLocalization::SystemLanguage()
{
    // The first variable that is set and not empty decides alone: LC_ALL=C with LANG=de_DE gives
    // "en", not "de".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return LanguageOfLocale(value);
    return "en";
}

const SimLocalization::Terms* SimLocalization::TermsOf(std::string_view code) const
{
    auto it = languages_.find(code);
    return it == languages_.end() ? nullptr : &it->second;
}

std::string SimLocalization::GetTranslation(std::string_view term)
{
    if (const Terms* terms = TermsOf(current_))
        if (auto it = terms->find(term); it != terms->end()) return it->second;
    auto warnOnce = [&](const std::string& text) {
        // The key holds the current language too, so a missing term is logged once per language
        // rather than at each lookup.
        if (warned_.emplace(current_, std::string(term)).second) Log::Warning(text);
    };
    if (const Terms* english = TermsOf("en"))
        if (auto it = english->find(term); it != english->end()) {
            warnOnce("no \"" + current_ + "\" text for the term \"" + std::string(term) + "\"; showing the English one");
            return it->second;
        }
    warnOnce("no text for the term \"" + std::string(term) + "\" in any language");
    // Callers can tell a missing text by getting their own term back; SimPermissions relies on
    // this to use its built-in wording.
    return std::string(term);
}

bool SimLocalization::SetCurrentLanguage(std::string_view code)
{
    if (!TermsOf(code)) return false;
    if (code == current_) return true;
    // Set before the event is raised, so that a handler asking for texts already gets the new
    // language.
    current_ = std::string(code);
    onLanguageChanged.Raise();
    return true;
}

// English comes first when it is held; the others follow in the map's order, sorted by code.
std::vector<std::string> SimLocalization::Languages() const
{
    std::vector<std::string> codes;
    if (TermsOf("en")) codes.push_back("en");
    for (const auto& [code, terms] : languages_)
        if (code != "en") codes.push_back(code);
    return codes;
}

std::string SimLocalization::LanguageName(std::string_view code) const
{
    if (const Terms* terms = TermsOf(code))
        if (auto it = terms->find("LanguageName"); it != terms->end()) return it->second;
    return std::string(code);
}

} // namespace Platform
