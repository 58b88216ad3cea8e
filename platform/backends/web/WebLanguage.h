#pragma once
// The player's language from the browser's: navigator.languages lists tags such as "pt-BR"
// in the order the player prefers them; the game shows the first that it has texts for, by
// the tag's language part, as the desktop maps its locale.

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The language part of a tag, lower case ("pt-BR" -> "pt", "zh_Hant" -> "zh"); empty for
// what is no tag ("*", "", "1234").
std::string LanguageOfTag(std::string_view tag);
// The first of `preferred` whose language is one of `shipped`; "en" when none is.
std::string ShippedLanguageFor(const std::vector<std::string>& preferred, const std::vector<std::string>& shipped);

#ifdef __EMSCRIPTEN__
// navigator.languages (navigator.language where there is no list), in order.
std::vector<std::string> BrowserLanguages();
#endif

} // namespace Platform
