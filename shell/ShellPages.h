#pragma once
// The shell's web pages. Their addresses are deployment values ("shell" section of
// content/deployment.json); only https addresses from there are ever opened.

#include <string>
#include <string_view>

namespace Platform {
class World;
}

namespace Tovi {

// The keys of the "shell" section, one per page and platform.
namespace ShellPage {
constexpr std::string_view MoreGamesAndroid = "moreGamesAndroid";
constexpr std::string_view MoreGamesIos = "moreGamesIos";
constexpr std::string_view MoreGamesOther = "moreGamesOther"; // the Android page with hl=en and gl=US
constexpr std::string_view RateGameAndroid = "rateGameAndroid";
constexpr std::string_view RateGameIos = "rateGameIos";
constexpr std::string_view RateGameOther = "rateGameOther";   // the developer page, by name
constexpr std::string_view Patreon = "patreon";
constexpr std::string_view PrivacyPolicy = "privacyPolicy";
} // namespace ShellPage

// An https address with nothing a shell or browser could read as more than one address.
bool IsOpenableShellAddress(std::string_view url);
// Opens the page configured under `key`; a missing or unsafe address is logged, not opened.
void OpenShellPage(Platform::World& world, std::string_view key);

} // namespace Tovi
