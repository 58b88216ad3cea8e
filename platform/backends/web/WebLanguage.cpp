/*
 * Reduces the browser's language tags to bare codes and picks the first one the game ships.
 * BrowserLanguages supplies the tags in order of preference, and ShippedLanguageFor runs each
 * through LanguageOfTag.
 */
#include "platform/backends/web/WebLanguage.h"

#include <algorithm>

#include "platform/sdk/Localization.h"

#ifdef __EMSCRIPTEN__
#include <cstdlib>
#endif

namespace Platform {

std::string LanguageOfTag(std::string_view tag)
{
    tag = tag.substr(0, tag.find_first_of("-_"));
    std::string code;
    for (char c : tag) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c < 'a' || c > 'z') return "";
        code += c;
    }
    // PackLanguageCode gives 0 for a code it does not accept, which also turns away an empty one.
    return PackLanguageCode(code) == 0 ? "" : code;
}

std::string ShippedLanguageFor(const std::vector<std::string>& preferred, const std::vector<std::string>& shipped)
{
    // The player's order decides, not the shipped one: "de-AT", "pt-BR" against "en", "pt" gives
    // "pt".
    for (const std::string& tag : preferred) {
        std::string code = LanguageOfTag(tag);
        if (!code.empty() && std::find(shipped.begin(), shipped.end(), code) != shipped.end()) return code;
    }
    return "en";
}

#ifdef __EMSCRIPTEN__
extern "C" char* dressup_browser_languages();

std::vector<std::string> BrowserLanguages()
{
    std::vector<std::string> tags;
    char* joined = dressup_browser_languages();
    if (!joined) return tags;
    std::string_view rest(joined);
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        // Each tag is copied, as the view points into the buffer freed below.
        if (std::string_view tag = rest.substr(0, end); !tag.empty()) tags.emplace_back(tag);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    std::free(joined);
    return tags;
}
#endif

} // namespace Platform
