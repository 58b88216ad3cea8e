#pragma once
// The desktop's localization package: term files from a folder, one per language, English
// the one every other falls back to.

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/sdk/Localization.h"

namespace Platform {

class SimLocalization : public Localization {
public:
    // Reads every "<code>.txt" in `folder`; "en.txt" must be there. On a fault returns the
    // message naming the file and line, and keeps no half-read language.
    [[nodiscard]] std::string LoadFolder(const std::string& folder);
    // Adds or replaces one language's terms (tests, tools).
    void AddLanguage(const std::string& code, std::map<std::string, std::string, std::less<>> terms);

    // The language the system's locale asks for (LC_ALL, then LC_MESSAGES, then LANG), as a
    // code like "pt"; "en" for the C locale or when none is set.
    static std::string SystemLanguage();
    static std::string LanguageOfLocale(std::string_view locale);

    std::string GetTranslation(std::string_view term) override;
    const std::string& CurrentLanguage() const override { return current_; }
    bool SetCurrentLanguage(std::string_view code) override;
    std::vector<std::string> Languages() const override;
    std::string LanguageName(std::string_view code) const override;
    std::string DeviceLanguage() const override { return SystemLanguage(); }

private:
    using Terms = std::map<std::string, std::string, std::less<>>;
    const Terms* TermsOf(std::string_view code) const;

    std::map<std::string, Terms, std::less<>> languages_;
    std::string current_ = "en";
    std::set<std::pair<std::string, std::string>, std::less<>> warned_; // (language, term)
};

} // namespace Platform
